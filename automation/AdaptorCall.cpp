/*
 * Carries out a D-Bus call on an object's adaptors through Qt's meta-object system. callAdaptor
 * selects adaptors by interface and methods by name; invoke checks the argument count, has
 * asParameter convert each value, and runs the method. A candidate that does not fit yields
 * nullopt and the search goes on, so overloads are tried in turn. For the caller, nullopt means
 * that no method took the call, while an empty list means that one ran and returns nothing.
 */
#include "automation/AdaptorCall.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMetaMethod>

#include <array>

namespace {

QString interfaceOf(const QObject &adaptor)
{
    // Adaptors state their interface with Q_CLASSINFO. Without that entry the result is empty,
    // which matches no call that names an interface.
    const QMetaObject *meta = adaptor.metaObject();
    const int index = meta->indexOfClassInfo("D-Bus Interface");
    return index < 0 ? QString() : QString::fromLatin1(meta->classInfo(index).value());
}

// The argument as the parameter's type: structures and maps arrive still marshalled.
std::optional<QVariant> asParameter(const QVariant &argument, QMetaType type)
{
    if (argument.metaType() == type)
        return argument;
    if (argument.metaType() == QMetaType::fromType<QDBusArgument>()) {
        // Starts as a default value of the wanted type, giving demarshall storage of the right
        // kind to write into.
        QVariant parameter(type, nullptr);
        if (QDBusMetaType::demarshall(qvariant_cast<QDBusArgument>(argument), type, parameter.data()))
            return parameter;
        return std::nullopt;
    }
    // convert() changes the variant in place, so it works on a copy; an int 5, for example,
    // becomes a qlonglong 5.
    QVariant parameter = argument;
    if (parameter.convert(type))
        return parameter;
    return std::nullopt;
}

std::optional<QVariantList> invoke(QObject &adaptor, const QMetaMethod &method, const QVariantList &arguments)
{
    // QMetaMethod::invoke takes at most ten arguments.
    constexpr int MaxParameters = 10;
    if (method.parameterCount() != arguments.size() || arguments.size() > MaxParameters)
        return std::nullopt;
    // These lists own the converted values and type names until the call is over, since
    // QGenericArgument holds nothing but pointers to them.
    QVariantList parameters;
    QList<QByteArray> typeNames;
    for (int i = 0; i < arguments.size(); ++i) {
        std::optional<QVariant> parameter = asParameter(arguments[i], method.parameterMetaType(i));
        if (!parameter)
            return std::nullopt;
        parameters.append(*parameter);
        typeNames.append(method.parameterTypeName(i));
    }
    // Filled after the lists are complete, because appending could move small values stored inside
    // the variants. Entries left at their default mark the end of the arguments.
    std::array<QGenericArgument, MaxParameters> generic{};
    for (int i = 0; i < parameters.size(); ++i)
        generic[i] = QGenericArgument(typeNames[i].constData(), parameters[i].constData());
    const bool returns = method.returnMetaType().id() != QMetaType::Void;
    // The method writes its result into this storage, so it must already have the return type; for
    // void there is none.
    QVariant result = returns ? QVariant(method.returnMetaType(), nullptr) : QVariant();
    const QGenericReturnArgument returned =
        returns ? QGenericReturnArgument(method.typeName(), result.data()) : QGenericReturnArgument();
    // A direct connection runs the method in this thread before invoke returns, so the result is
    // ready and the argument pointers are still valid.
    if (!method.invoke(&adaptor, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                       generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]))
        return std::nullopt;
    return returns ? QVariantList{result} : QVariantList{};
}

} // namespace

std::optional<QVariantList> callAdaptor(QObject &object, const QDBusMessage &call)
{
    const QByteArray member = call.member().toLatin1();
    for (QDBusAbstractAdaptor *adaptor : object.findChildren<QDBusAbstractAdaptor *>(Qt::FindDirectChildrenOnly)) {
        // D-Bus allows a call without an interface; then each adaptor is a candidate.
        if (!call.interface().isEmpty() && interfaceOf(*adaptor) != call.interface())
            continue;
        const QMetaObject *meta = adaptor->metaObject();
        // Starting at methodOffset() leaves out inherited methods, so a call cannot reach
        // QObject's own slots such as deleteLater.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.name() != member || method.methodType() == QMetaMethod::Signal)
                continue;
            // The first method that accepts the arguments wins, in order of declaration. Arguments
            // that do not convert just lead on to the next one of that name.
            if (std::optional<QVariantList> outputs = invoke(*adaptor, method, call.arguments()))
                return outputs;
        }
    }
    return std::nullopt;
}
