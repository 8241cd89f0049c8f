#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The corpus judge: runs generators over real files and judges what each makes with an
// independent check, ours next to a reference tool's.
namespace corpus {

// Files of one kind from one package, picked the same way on every machine: all the files the
// patterns match, in name order, or `limit` of them spread evenly over that order.
struct Group
{
    QString name;
    QStringList patterns; // absolute paths, wildcards allowed in every part
    int limit = 0;        // 0: all
    // A file the group takes (besides Options::usable); all when empty.
    std::function<bool(const QString &path)> usable = {};
};

struct Input
{
    QString group;
    QString path;
};

// What a generator made from an input: the file the judge reads first (others may lie beside
// it), or why there is none.
struct Product
{
    QString path;
    QString failure;
};

// Makes a product from the input into an empty folder of its own.
using Producer = std::function<Product(const Input &input, const QString &folder)>;
// Empty when the product passes, else the first reason it does not.
using Judge = std::function<QString(const Input &input, const Product &product)>;

// One line of the table: a generator, the inputs it runs on, how its product is judged, and
// the reference tool that makes the same kind of product (none: no reference column).
struct Row
{
    QString name;
    QList<Group> corpus;
    Producer ours;
    Producer reference;
    Judge judge;
    bool judgeInParallel = true; // false for judges that run in this process
};

struct Options
{
    int limitFactor = 1; // multiplies every group's limit
    bool reference = true;
    int jobs = 3;
    QString keep; // keep the products under this folder
    bool verbose = false;
    QStringList rows; // row names to run (all when empty)
    QString group;    // only the groups whose name holds this text (all when empty)
    // A file the groups must accept (xmllint parses it); others are left out and counted.
    std::function<bool(const QString &path)> usable;
};

// The inputs of a corpus, in group order.
QList<Input> inputsOf(const QList<Group> &corpus, const Options &options);

// Runs every row and prints, per row and group, how many inputs there were and the share whose
// product passed, ours and the reference's. Returns false when nothing ran.
bool judge(const QList<Row> &rows, const Options &options);

// Runs a program; empty when it ends with status 0, else what it wrote to stderr (or that it
// could not start or did not end within the time).
QString runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 120000);

} // namespace corpus
