#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

struct _xmlDoc;
struct _xsltStylesheet;

namespace xslt {

// An XML input: a file, or a byte image with the address its relative references resolve
// against.
struct Input
{
    QString path;
    QByteArray bytes;
    QString baseUrl;

    static Input file(const QString &path) { return {path, {}, {}}; }
    static Input image(const QByteArray &bytes, const QString &baseUrl) { return {{}, bytes, baseUrl}; }
};

// One transformation: parses both inputs, compiles the stylesheet and applies it on a thread of
// its own, so that a stylesheet that never ends can be stopped. Templates nest at most
// kTemplateDepth deep.
class Run
{
public:
    static constexpr int kTemplateDepth = 3000;

    // Asked on the calling thread while the work runs; false stops it.
    using GoOn = std::function<bool()>;

    Run();
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Raises HVXException with a text for the user when an input does not parse, the
    // stylesheet does not compile, the transformation fails or it was stopped.
    void execute(const Input &stylesheet, const Input &source, const GoOn &goOn);

    // After a successful execute: the result and the stylesheet that says how to write it.
    _xmlDoc *result() const;
    _xsltStylesheet *stylesheet() const;

private:
    struct Work;
    std::unique_ptr<Work> m_work;
};

} // namespace xslt
