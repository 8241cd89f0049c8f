#pragma once

#include "views/preview/DocumentFolderFiles.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Follows a document's DTD as an XML parser reads it: the internal subset, then the external
// DTD, with the parameter entities each pulls in at any depth, each file relative to the one
// naming it. Files inside the document's folder tree are read, and the files that the XML
// catalogs name (installed DTDs and entity sets) with what they name themselves; the others are
// refused. The parser may have read a refused file, and a declaration there would bind its name
// before any later one, so no entity declared after a refusal is vouched for.
class DtdWalk
{
public:
    // Parameter entities inside one another, and references followed in all.
    static constexpr int MaxDepth = 16;
    static constexpr int MaxReferences = 1'000'000;

    struct Entity
    {
        QString systemId;
        QString file;            // relative to the document's folder, for an external entity
        bool inDocument = false; // written in the internal subset itself, not in a file
        bool vouched = false;    // its content came only from files inside the folder tree or catalogued
    };

    explicit DtdWalk(DocumentFolderFiles files) : m_files(std::move(files)) {}

    void walkInternalSubset(const QString &text);
    void walkDtd(const QString &name, const QString &publicId = {});

    // Every file named that lies inside the folder tree's names (read or refused), to copy or
    // to clear a stale copy of.
    const QList<DocumentFolderFiles::Resolved> &named() const { return m_named; }
    // What was refused, as the files name it.
    const QStringList &refused() const { return m_refused; }
    // The first declaration of a general entity; null when none was read.
    const Entity *entity(const QString &name) const;

private:
    struct Context
    {
        QString fromFolder; // relative to the document's folder; absolute in a catalogued file
        QString file;       // the file being read; empty for the internal subset
        int depth = 0;
        bool inDocument = false;
        bool catalogued = false; // a file the catalogs named, or one such a file names
    };
    struct ParameterEntity
    {
        QString value;
        QString publicId;
        QString systemId;
        Context declaredAt;
        bool external = false;
        bool tainted = false; // its value took in a refused file
    };

    enum class Read { Done, Missing, Refused };
    struct Opened
    {
        Read read = Read::Missing;
        QString text;
        Context context; // where what was read is walked
    };

    void scan(const QString &text, const Context &context);
    qsizetype skipDeclaration(const QString &text, qsizetype at, const Context &context);
    qsizetype declareEntity(const QString &text, qsizetype at, const Context &context);
    qsizetype conditionalSection(const QString &text, qsizetype at);
    void reference(const QString &name, const Context &context);
    bool countReference(const QString &name, const Context &context);
    // False when the value takes in a refused file.
    bool valueIsClean(const QString &value, const Context &context);
    // The file an external identifier names from the context: through the catalogs, else from
    // the context's folder (recorded when it is in the folder tree); its text when it may be read.
    Opened open(const QString &publicId, const QString &name, const Context &context);
    Opened openCatalogued(const QString &path, int depth);
    void refuse(const QString &name, const QString &namedIn);

    DocumentFolderFiles m_files;
    QHash<QString, ParameterEntity> m_parameterEntities;
    QHash<QString, Entity> m_entities;
    QList<DocumentFolderFiles::Resolved> m_named;
    QStringList m_refused;
    QSet<QString> m_openEntities;
    QHash<QString, qsizetype> m_expandedWith; // parameter entities declared at the last expansion
    int m_references = 0;
    bool m_blind = false; // a refused file may have declared what follows
};
