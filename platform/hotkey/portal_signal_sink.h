#pragma once
// Receives the portal's D-Bus signals for the portal hotkeys: QtDBus hands
// signals only to a slot of a QObject, so this one class is moc'd and passes
// each signal on to a function.

#include <QDBusMessage>
#include <QObject>

#include <functional>
#include <utility>

namespace brev {

class PortalSignalSink final : public QObject {
    Q_OBJECT
public:
    explicit PortalSignalSink(std::function<void(const QDBusMessage&)> onSignal) : m_onSignal(std::move(onSignal)) {}

public Q_SLOTS:
    void Received(const QDBusMessage& message) { m_onSignal(message); }

private:
    std::function<void(const QDBusMessage&)> m_onSignal;
};

}  // namespace brev
