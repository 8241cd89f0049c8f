/*
 * Runs producers over a corpus of input files, has the products judged and prints the share that
 * passed, per group and in total, with a reference producer beside ours when there is one. For
 * each chosen row, judge expands the group patterns to inputs, makes our products one after
 * another, then runs the reference and, if the row allows it, our judging on several threads.
 * Outcomes and products sit in vectors indexed like the inputs, so a thread writes just the slots
 * of its own index. An empty verdict string means passed.
 */
#include "bench/CorpusJudge.h"
#include "xmlutil/dom/HVXException.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace corpus {

namespace {

struct Outcome
{
    QString ours;               // empty: passed
    int reference = -1;         // -1 not run, 0 failed, 1 passed
    bool referenceMade = false; // the reference tool made a product
    QString referenceReason;
};

QString firstLine(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The search runs on the trimmed text, so leading blank lines do not give an empty result.
    return trimmed.left(trimmed.indexOf(u'\n') < 0 ? 200 : std::min<qsizetype>(200, trimmed.indexOf(u'\n')));
}

Product produce(const Producer &producer, const Input &input, const QString &folder)
{
    QDir().mkpath(folder);
    // An exception becomes the product's failure text, so one bad input counts as a miss and the
    // run goes on. On a worker thread an escaping exception would end the whole process.
    try {
        return producer(input, folder);
    } catch (const HVXException &e) {
        return {QString(), e.getMessage()};
    } catch (...) {
        return {QString(), QStringLiteral("the generator raised an exception other than HVXException")};
    }
}

QString judged(const Row &row, const Input &input, const Product &product)
{
    // The prefix keeps the verdict non-empty, and so a failure, even when the failure text is only
    // blanks.
    if (!product.failure.isEmpty())
        return QStringLiteral("no product: ") + product.failure.simplified();
    return row.judge(input, product);
}

// Runs work(i) for every index on `jobs` threads.
template <typename Work>
void inParallel(qsizetype count, int jobs, Work work)
{
    // Each thread draws its next index from this counter, so no index runs twice and a slow item
    // holds up one thread only. With a count of 3 and 2 threads, the last draws are 3 and 4, which
    // end the loops.
    std::atomic<qsizetype> next{0};
    std::vector<std::thread> threads;
    for (int j = 0; j < std::max(1, jobs); ++j)
        threads.emplace_back([&] {
            for (qsizetype i; (i = next++) < count;)
                work(i);
        });
    for (std::thread &thread : threads)
        thread.join();
}

QString percent(int passed, int total)
{
    // 2 of 3 prints "67%"; a total of 0 has no share to print and must not reach the division.
    return total == 0 ? QStringLiteral("-") : QString::number(100.0 * passed / total, 'f', 0) + u'%';
}

struct Tally
{
    int total = 0;
    int ours = 0;
    int reference = 0;
    int referenceMade = 0;

    void add(const Outcome &outcome)
    {
        ++total;
        ours += outcome.ours.isEmpty();
        // The -1 of an input the reference was not run on counts as not passed.
        reference += outcome.reference == 1;
        referenceMade += outcome.referenceMade;
    }
};

void printLine(const QString &row, const QString &group, const Tally &tally, bool hasReference)
{
    std::printf("%-34s %-40s %5d %6s %6s %8s\n", qPrintable(row.left(34)), qPrintable(group.left(40)), tally.total,
                qPrintable(percent(tally.ours, tally.total)),
                qPrintable(hasReference ? percent(tally.reference, tally.total) : "-"),
                qPrintable(hasReference ? QString::number(tally.referenceMade) : "-"));
}

// The files a pattern with wildcards in any of its parts matches.
QStringList matches(const QString &pattern)
{
    QStringList found{QStringLiteral("/")};
    const QStringList parts = pattern.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        QStringList next;
        for (const QString &folder : std::as_const(found))
            for (const QString &name :
                 QDir(folder).entryList({parts[i]}, last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                next << QDir(folder).filePath(name);
        found = next;
    }
    return found;
}

} // namespace

QList<Input> inputsOf(const QList<Group> &corpus, const Options &options)
{
    QList<Input> inputs;
    for (const Group &group : corpus) {
        // An empty group option is contained in every name, so it selects all groups.
        if (!group.name.contains(options.group))
            continue;
        QStringList paths;
        for (const QString &pattern : group.patterns)
            paths << matches(pattern);
        // Several patterns may match the same file; it is removed here, before the limit is
        // applied, so that it takes up one place only.
        paths.sort();
        paths.removeDuplicates();
        if (options.usable)
            paths.removeIf([&](const QString &path) { return !options.usable(path); });
        if (group.usable)
            paths.removeIf([&](const QString &path) { return !group.usable(path); });
        const qsizetype limit = group.limit * options.limitFactor;
        const qsizetype count = limit > 0 ? std::min(limit, paths.size()) : paths.size();
        // The picks are spread over the sorted paths instead of being the first ones: 10 paths
        // with a limit of 4 give the indexes 0, 2, 5 and 7. A limit of zero or less takes every
        // path.
        for (qsizetype i = 0; i < count; ++i)
            inputs.append({group.name, paths[i * paths.size() / count]});
    }
    return inputs;
}

bool judge(const QList<Row> &rows, const Options &options)
{
    QTemporaryDir scratch;
    // The temporary folder is deleted with its products when judge returns; those under
    // options.keep stay.
    const QString base = options.keep.isEmpty() ? scratch.path() : options.keep;
    std::printf("%-34s %-40s %5s %6s %6s %8s\n", "product", "inputs", "n", "ours", "ref", "ref made");
    bool ran = false;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        if (!options.rows.isEmpty() && !options.rows.contains(row.name))
            continue;
        const QList<Input> inputs = inputsOf(row.corpus, options);
        std::vector<Outcome> outcomes(inputs.size());
        std::vector<Product> products(inputs.size());
        const auto folderOf = [&](qsizetype i, const char *side) {
            // Row, input and side together make the folder unique, so producers running side by
            // side do not share one. The row number counts skipped rows too and stays the same
            // whichever rows are chosen.
            return QStringLiteral("%1/%2/%3/%4").arg(base).arg(r).arg(i).arg(QLatin1String(side));
        };
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            // Our producer runs on this thread alone, and the parallel pass starts when all
            // products are in place, since it reads them.
            products[i] = produce(row.ours, inputs[i], folderOf(i, "ours"));
            if (!row.judgeInParallel)
                outcomes[i].ours = judged(row, inputs[i], products[i]);
        }
        const bool hasReference = options.reference && row.reference;
        inParallel(inputs.size(), options.jobs, [&](qsizetype i) {
            if (row.judgeInParallel)
                outcomes[i].ours = judged(row, inputs[i], products[i]);
            if (!hasReference)
                return;
            const Product made = produce(row.reference, inputs[i], folderOf(i, "ref"));
            outcomes[i].referenceMade = made.failure.isEmpty();
            outcomes[i].referenceReason = judged(row, inputs[i], made);
            outcomes[i].reference = outcomes[i].referenceReason.isEmpty() ? 1 : 0;
        });
        QStringList groups;
        for (const Input &input : inputs)
            if (!groups.contains(input.group))
                groups << input.group;
        Tally all;
        for (const QString &group : groups) {
            Tally tally;
            for (qsizetype i = 0; i < inputs.size(); ++i) {
                if (inputs[i].group != group)
                    continue;
                tally.add(outcomes[i]);
                all.add(outcomes[i]);
                if (!options.verbose)
                    continue;
                if (!outcomes[i].ours.isEmpty())
                    std::printf("    ours fails %s: %s\n", qPrintable(inputs[i].path),
                                qPrintable(firstLine(outcomes[i].ours)));
                if (outcomes[i].reference == 0)
                    std::printf("    reference fails %s: %s\n", qPrintable(inputs[i].path),
                                qPrintable(firstLine(outcomes[i].referenceReason)));
            }
            printLine(row.name, group, tally, hasReference);
        }
        printLine(row.name, QStringLiteral("all"), all, hasReference);
        std::fflush(stdout);
        // Tells that some chosen row had inputs, not that anything passed: a run full of failures
        // still gives true.
        ran = ran || !inputs.isEmpty();
    }
    return ran;
}

QString runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return program + QStringLiteral(" did not start");
    if (!process.waitForFinished(timeoutMs)) {
        // The wait after the kill lets the process end before its QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        return program + QStringLiteral(" did not finish in time");
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // A failure must not give an empty text, which stands for success, so a program that wrote no
    // errors gets a message made here.
    return errors.isEmpty() ? program + QStringLiteral(" failed") : errors;
}

} // namespace corpus
