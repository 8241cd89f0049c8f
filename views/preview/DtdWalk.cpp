/*
 * Reads DTD text much as an XML parser would, to learn which entities are declared and which files
 * they name. scan steps through the text and hands entity declarations, conditional sections and
 * parameter references to their methods, and a reference leads back into scan with the entity's
 * text. A Context travels along to say which folder names are relative to, which file is being
 * read and how deep the nesting is. The first declaration of a name wins, so the internal subset
 * has to be walked before the DTD. Once m_blind is set, later entities are no longer vouched for.
 */
#include "views/preview/DtdWalk.h"

#include "platform/catalog/Catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u':' || c.unicode() > 127;
}

bool startsAt(const QString &text, qsizetype at, QStringView prefix)
{
    // sliced needs `at` to be within the text, which scan's loop condition ensures.
    return QStringView(text).sliced(at).startsWith(prefix);
}

qsizetype skipSpace(const QString &text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

QString readName(const QString &text, qsizetype &at)
{
    const qsizetype start = at;
    while (at < text.size() && isNameChar(text.at(at)))
        ++at;
    return text.mid(start, at - start);
}

// A quoted literal at `at`; `at` moves past its closing quote.
QString readLiteral(const QString &text, qsizetype &at)
{
    // Without a quote here `at` stays put, so the caller can go on from the same place.
    if (at >= text.size() || (text.at(at) != u'"' && text.at(at) != u'\''))
        return {};
    const qsizetype close = text.indexOf(text.at(at), at + 1);
    // An unclosed literal takes the rest of the text and leaves `at` one past the size, so callers
    // compare with < and not with !=.
    const qsizetype end = close < 0 ? text.size() : close;
    const QString literal = text.mid(at + 1, end - at - 1);
    at = end + 1;
    return literal;
}

// The name of a parameter-entity reference "%name;" at `at`; empty when there is none.
QString referenceAt(const QString &text, qsizetype at, qsizetype &end)
{
    // For "%ents;" at 0 the name is "ents" and `end` becomes 6. In "% ents" no name follows the
    // sign, so a declaration's marker is not taken for a reference.
    qsizetype p = at + 1;
    const QString name = readName(text, p);
    if (name.isEmpty() || p >= text.size() || text.at(p) != u';')
        return {};
    end = p + 1;
    return name;
}

// The local file the XML catalogs give for the identifier; empty when they give none. A
// rewrite rule appends the rest of a system identifier to its prefix, so ".." there would lead
// out of the installed tree.
QString cataloguedFile(const QString &publicId, const QString &systemId)
{
    const QString found = catalog::resolve(publicId, systemId);
    const QUrl url(found);
    // A file URL becomes a path, an address with another scheme counts as nothing found, and a
    // plain path is taken as it is.
    const QString path = url.isLocalFile() ? url.toLocalFile() : catalog::hasScheme(found) ? QString() : found;
    return path.split(u'/').contains(QStringLiteral("..")) ? QString() : path;
}

} // namespace

// The result points into m_entities, so it should be used before more text is walked.
const DtdWalk::Entity *DtdWalk::entity(const QString &name) const
{
    const auto found = m_entities.constFind(name);
    return found == m_entities.constEnd() ? nullptr : &*found;
}

void DtdWalk::walkInternalSubset(const QString &text)
{
    // The text belongs to the document itself: names are relative to its folder, the depth is 0
    // and its entities are marked as declared in the document.
    scan(text, {{}, {}, 0, true});
}

void DtdWalk::walkDtd(const QString &name, const QString &publicId)
{
    const Opened dtd = open(publicId, name, {});
    if (dtd.read == Read::Done)
        scan(dtd.text, dtd.context);
}

void DtdWalk::scan(const QString &text, const Context &context)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const auto skipPast = [&](QStringView close, qsizetype from) {
            const qsizetype found = text.indexOf(close, from);
            // An unclosed construct runs to the end of the text, which ends the loop.
            return found < 0 ? text.size() : found + close.size();
        };
        qsizetype end = 0;
        // The longer openings are tested before the plain "<!", which would match them as well.
        // The search for the end starts after the opening, so "<!-->" does not close itself.
        if (startsAt(text, at, u"<!--"))
            at = skipPast(u"-->", at + 4);
        else if (startsAt(text, at, u"<?"))
            at = skipPast(u"?>", at + 2);
        else if (startsAt(text, at, u"<!["))
            at = conditionalSection(text, at);
        else if (startsAt(text, at, u"<!ENTITY"))
            at = declareEntity(text, at, context);
        else if (startsAt(text, at, u"<!"))
            at = skipDeclaration(text, at + 2, context);
        else if (text.at(at) == u'%' && !referenceAt(text, at, end).isEmpty()) {
            reference(referenceAt(text, at, end), context);
            at = end;
        } else
            ++at;
    }
}

qsizetype DtdWalk::skipDeclaration(const QString &text, qsizetype at, const Context &context)
{
    // Parameter entities inside a declaration are read too (the external subset allows them).
    while (at < text.size() && text.at(at) != u'>') {
        qsizetype end = 0;
        // Literals are jumped over whole, so a ">" in a value such as "a > b" does not end the
        // declaration, and references inside quotes are not expanded here.
        if (text.at(at) == u'"' || text.at(at) == u'\'')
            readLiteral(text, at);
        else if (text.at(at) == u'%' && !referenceAt(text, at, end).isEmpty()) {
            reference(referenceAt(text, at, end), context);
            at = end;
        } else
            ++at;
    }
    return at + 1;
}

qsizetype DtdWalk::declareEntity(const QString &text, qsizetype at, const Context &context)
{
    // 8 is the length of "<!ENTITY".
    qsizetype p = skipSpace(text, at + 8);
    bool parameter = false;
    // A "%" followed by a space marks a parameter entity. In "<!ENTITY %x;" it starts a reference
    // instead; the name then reads as empty and skipDeclaration expands the reference.
    if (p + 1 < text.size() && text.at(p) == u'%' && text.at(p + 1).isSpace()) {
        parameter = true;
        p = skipSpace(text, p + 1);
    }
    const QString name = readName(text, p);
    if (name.isEmpty())
        return skipDeclaration(text, p, context);
    p = skipSpace(text, p);
    QString value;
    QString publicId;
    QString systemId;
    bool external = false;
    if (p < text.size() && (text.at(p) == u'"' || text.at(p) == u'\'')) {
        value = readLiteral(text, p);
    } else {
        const QString keyword = readName(text, p);
        external = keyword == u"SYSTEM" || keyword == u"PUBLIC";
        p = skipSpace(text, p);
        if (keyword == u"PUBLIC") {
            publicId = readLiteral(text, p);
            p = skipSpace(text, p);
        }
        systemId = readLiteral(text, p);
    }
    // Finishes the declaration before the entity is judged, since a reference in its remainder can
    // set m_blind.
    const qsizetype end = skipDeclaration(text, p, context);
    const bool tainted = !external && !valueIsClean(value, context);
    if (parameter) {
        // A repeated declaration changes nothing. The number of entries therefore grows only with
        // new names, which reference relies on.
        if (!m_parameterEntities.contains(name))
            m_parameterEntities.insert(name, {value, publicId, systemId, context, external, tainted});
        return end;
    }
    // Once the walk is blind, text it could not read may have declared this name first, and that
    // declaration would win. Entities stored earlier keep their mark.
    Entity entity{systemId, {}, context.inDocument, !m_blind && !tainted};
    // Installed entity files need no copy: the preview carries their content.
    if (external && !context.catalogued && cataloguedFile(publicId, systemId).isEmpty()) {
        const DocumentFolderFiles::Resolved file = m_files.resolve(systemId, context.fromFolder);
        // Recorded even if a link on the way keeps the file from being used.
        if (!file.relative.isEmpty())
            m_named.append(file);
        if (file.confined)
            entity.file = file.relative;
        else
            refuse(systemId, context.file);
        entity.vouched = entity.vouched && file.confined;
    }
    if (!m_entities.contains(name))
        m_entities.insert(name, entity);
    return end;
}

qsizetype DtdWalk::conditionalSection(const QString &text, qsizetype at)
{
    const qsizetype open = text.indexOf(u'[', at + 3);
    if (open < 0)
        return text.size();
    QString keyword = text.mid(at + 3, open - at - 3).trimmed();
    if (keyword.size() > 2 && keyword.startsWith(u'%') && keyword.endsWith(u';')) {
        // With draft declared as "IGNORE", "<![%draft;[" is skipped. An undeclared or external
        // entity gives an empty keyword, and the section is read as if included.
        const ParameterEntity entity = m_parameterEntities.value(keyword.mid(1, keyword.size() - 2));
        keyword = entity.external ? QString() : entity.value.trimmed();
    }
    if (keyword != u"IGNORE")
        return open + 1; // its content is read on; the closing "]]>" is passed over
    // In "<![IGNORE[ a <![INCLUDE[ b ]]> c ]]>" the depth goes 1, 2, 1, 0, so the skip ends after
    // the second "]]>" and not the first.
    int depth = 1;
    qsizetype p = open + 1;
    while (depth > 0 && p < text.size()) {
        const qsizetype nested = text.indexOf(u"<![", p);
        const qsizetype close = text.indexOf(u"]]>", p);
        if (close < 0)
            return text.size();
        depth += nested >= 0 && nested < close ? 1 : -1;
        p = nested >= 0 && nested < close ? nested + 3 : close + 3;
    }
    return p;
}

void DtdWalk::reference(const QString &name, const Context &context)
{
    // Counted before the shortcuts below, so repeated and undeclared names use up the limit too.
    if (!countReference(name, context))
        return;
    const auto found = m_parameterEntities.constFind(name);
    if (found == m_parameterEntities.constEnd() || m_openEntities.contains(name))
        return; // undeclared, or a loop: the parser reads no further there either
    // An expansion is the same as the last one of that name while no parameter entity has
    // been declared since: it declares nothing new and reads the same files.
    const qsizetype declared = m_parameterEntities.size();
    // With 5 entities declared at the last expansion and still 5 now, the reference is skipped;
    // with 6 it is expanded again. The default -1 matches no size, so a first reference goes
    // through.
    if (m_expandedWith.value(name, -1) == declared)
        return;
    // The count from before the expansion is stored, so an entity that declares new names is
    // expanded once more at its next reference.
    m_expandedWith.insert(name, declared);
    // A copy, because the scan below can insert into m_parameterEntities and invalidate the
    // iterator.
    const ParameterEntity entity = *found;
    if (context.depth >= MaxDepth) {
        refuse(QLatin1Char('%') + name + QLatin1Char(';'), context.file);
        m_blind = true;
        return;
    }
    // Marks the entity as being expanded, which is how a reference to itself, direct or through
    // others, is stopped. Each path from here must reach the remove below.
    m_openEntities.insert(name);
    if (!entity.external) {
        m_blind = m_blind || entity.tainted;
        // Names in the value are relative to the folder of its declaration, while refusals and the
        // in-document mark follow the place of the reference.
        scan(entity.value, {entity.declaredAt.fromFolder, context.file, context.depth + 1, context.inDocument,
                            entity.declaredAt.catalogued});
    } else {
        // The system identifier is resolved from where the entity was declared, not from where it
        // is used. Only the depth comes from the reference.
        Context declaredAt = entity.declaredAt;
        declaredAt.depth = context.depth + 1;
        const Opened opened = open(entity.publicId, entity.systemId, declaredAt);
        if (opened.read == Read::Done)
            scan(opened.text, opened.context);
    }
    m_openEntities.remove(name);
}

bool DtdWalk::countReference(const QString &name, const Context &context)
{
    if (++m_references <= MaxReferences)
        return true;
    // Exactly one reference passes this test, the first over the limit, so the refusal is reported
    // once however many follow.
    if (m_references == MaxReferences + 1)
        refuse(QLatin1Char('%') + name + QLatin1Char(';'), context.file);
    m_blind = true;
    return false;
}

bool DtdWalk::valueIsClean(const QString &value, const Context &context)
{
    // An entity's value takes in the parameter entities it names as it is declared.
    bool clean = true;
    for (qsizetype at = value.indexOf(u'%'); at >= 0; at = value.indexOf(u'%', at + 1)) {
        qsizetype end = 0;
        const QString name = referenceAt(value, at, end);
        if (name.isEmpty() || !countReference(name, context))
            continue;
        const ParameterEntity entity = m_parameterEntities.value(name);
        Context declaredAt = entity.declaredAt;
        // The file is opened but not scanned here, so the depth does not grow.
        declaredAt.depth = context.depth;
        // Doubt is passed on: a value that names a tainted entity, or one whose file was refused,
        // becomes tainted itself.
        if (entity.tainted
            || (entity.external && open(entity.publicId, entity.systemId, declaredAt).read == Read::Refused))
            clean = false;
    }
    if (!clean)
        m_blind = true;
    return clean;
}

DtdWalk::Opened DtdWalk::open(const QString &publicId, const QString &name, const Context &context)
{
    // The catalogs are the system's: what they name, and what that names in turn, is no
    // document's choice.
    if (const QString catalogued = cataloguedFile(publicId, name); !catalogued.isEmpty())
        return openCatalogued(catalogued, context.depth);
    // A relative name inside a catalogued file is looked up beside that file. fromFolder is an
    // absolute path there, and relative to the document's folder elsewhere.
    if (context.catalogued && !name.isEmpty() && !catalog::hasScheme(name))
        return openCatalogued(QDir(context.fromFolder).absoluteFilePath(name), context.depth);
    const DocumentFolderFiles::Resolved file = m_files.resolve(name, context.fromFolder);
    if (!file.relative.isEmpty())
        m_named.append(file);
    if (!file.confined) {
        // The parser may have found it (an address through the catalogs, a file elsewhere).
        m_blind = true;
        refuse(name, context.file);
        return {Read::Refused, {}, {}};
    }
    QFile input(m_files.absolutePath(file.relative));
    // A file that cannot be opened gives an empty result but, unlike a refused one, adds no
    // refusal and does not set m_blind.
    if (!input.open(QIODevice::ReadOnly))
        return {};
    // Names found in this text will be relative to its own folder: "dtd/main.dtd" gives "dtd".
    return {Read::Done,
            QString::fromUtf8(input.readAll()),
            {DocumentFolderFiles::folderOf(file.relative), file.relative, context.depth, false, false}};
}

DtdWalk::Opened DtdWalk::openCatalogued(const QString &path, int depth)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return {};
    // The catalogued mark passes to what this file names in turn, which keeps those names out of
    // the check against the document's folder.
    return {Read::Done, QString::fromUtf8(input.readAll()), {QFileInfo(path).absolutePath(), path, depth, false, true}};
}

void DtdWalk::refuse(const QString &name, const QString &namedIn)
{
    const QString entry = m_files.refusal(name, namedIn);
    // A name refused several times from the same file is listed once, and an empty refusal text is
    // dropped.
    if (!entry.isEmpty() && !m_refused.contains(entry))
        m_refused.append(entry);
}
