/*
 * Settles which stylesheet, source and output a transformation uses, runs it through xslt::Run and
 * hands the result to writeResult. The paths are checked before anything runs, and the output is
 * opened only after the run has succeeded, so a failed transformation never touches it.
 */
#include "xmlutil/transform/CXSLTransformer.h"

#include "platform/dom/Document.h"
#include "xmlutil/dom/HVXException.h"
#include "xmlutil/transform/ResultWriter.h"
#include "xmlutil/transform/XsltRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The path a file has, or would have once written, with links and dots resolved.
QString canonical(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath() is empty for a missing file, so for an output not yet written the folder
    // is resolved and the name added.
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

bool samePath(const QString &a, const QString &b)
{
    // An empty path names no file, as when the source is the DOM, and matches nothing.
    return !a.isEmpty() && !b.isEmpty() && canonical(a) == canonical(b);
}

xslt::Input stylesheetInput(const QString &path)
{
    // A leading colon marks a Qt resource, which libxml2 cannot open by itself, so its bytes are
    // read here.
    if (!path.startsWith(QLatin1Char(':')))
        return xslt::Input::file(path);
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly))
        throw HVXException(QStringLiteral("The stylesheet %1 is missing.").arg(path));
    return xslt::Input::image(resource.readAll(), path);
}

} // namespace

CXSLTransformer::CXSLTransformer(dom::DocumentPtr documentDom) : m_documentDom(std::move(documentDom)) {}

QString CXSLTransformer::DefaultStylesheetPath()
{
    return QStringLiteral(":/lexara/transform/defaultss.xsl");
}

long CXSLTransformer::Transform(const QString &xslPath, const QString &outputPath, const QString &xmlPath)
{
    // Once a path has been given, later calls without one use it again and no longer the DOM.
    if (!xmlPath.isEmpty())
        m_xmlPath = xmlPath;
    m_xslPath = xslPath.isEmpty() ? DefaultStylesheetPath() : xslPath;
    m_outputPath = outputPath;

    if (m_outputPath.isEmpty())
        throw HVXException(QStringLiteral("No output file is named."));
    // Compared after the default stylesheet is filled in, so the paths are those really used.
    if (samePath(m_outputPath, m_xmlPath) || samePath(m_outputPath, m_xslPath))
        throw HVXException(QStringLiteral("The output file %1 is the source document or the stylesheet: "
                                          "choose another output file.")
                               .arg(m_outputPath));
    if (m_xmlPath.isEmpty() && !m_documentDom)
        throw HVXException(QStringLiteral("There is no document to transform."));

    // The DOM is read here, on its own thread; only its image crosses to the transformation.
    const xslt::Input source = m_xmlPath.isEmpty()
                                   ? xslt::Input::image(m_documentDom->saveBytes(), m_documentDom->url())
                                   : xslt::Input::file(m_xmlPath);
    // Owns the result and the stylesheet, so it has to live until writeResult is done.
    xslt::Run run;
    run.execute(stylesheetInput(m_xslPath), source, m_goOn);
    xslt::writeResult(run.result(), run.stylesheet(), m_outputPath);
    return 0;
}
