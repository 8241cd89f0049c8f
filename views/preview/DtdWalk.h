#pragma once

#include "views/preview/DocumentFolderFiles.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Follows a document's DTD as an XML parser reads it: the internal subset, then the external
// DTD, with the parameter entities each pulls in at any depth, each file relative to the one
// naming it. Only files inside the document's folder tree are read; the others are refused.
// The parser may have read a refused file, and a declaration there would bind its name before
// any later one, so no entity declared after a refusal is vouched for.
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
        bool vouched = false;    // its content came only from files inside the folder tree
    };

    explicit DtdWalk(DocumentFolderFiles files) : m_files(std::move(files)) {}

    void walkInternalSubset(const QString &text);
    void walkDtd(const QString &name);

    // Every file named that lies inside the folder tree's names (read or refused), to copy or
    // to clear a stale copy of.
    const QList<DocumentFolderFiles::Resolved> &named() const { return m_named; }
    // What was refused, as the files name it.
    const QStringList &refused() const { return m_refused; }
    // The first declaration of a general entity; null when none was read.
    const Entity *entity(const QString &name) const;

private:
    struct ParameterEntity
    {
        QString value;
        QString systemId;
        QString fromFolder;
        QString declaredIn;
        bool external = false;
        bool tainted = false; // its value took in a refused file
    };
    struct Context
    {
        QString fromFolder;
        QString file; // the file being read; empty for the internal subset
        int depth = 0;
        bool inDocument = false;
    };

    enum class Read { Done, Missing, Refused };

    void scan(const QString &text, const Context &context);
    qsizetype skipDeclaration(const QString &text, qsizetype at, const Context &context);
    qsizetype declareEntity(const QString &text, qsizetype at, const Context &context);
    qsizetype conditionalSection(const QString &text, qsizetype at);
    void reference(const QString &name, const Context &context);
    bool countReference(const QString &name, const Context &context);
    // False when the value takes in a refused file.
    bool valueIsClean(const QString &value, const Context &context);
    // Resolves the name from the context's folder and records it; the text when it may be read.
    Read readFile(const QString &name, const Context &context, QString &relative, QString &text);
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
