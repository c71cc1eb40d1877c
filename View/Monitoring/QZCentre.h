#pragma once

#include <QMetaType>
#include <QObject>

// The monitoring service's view of the installed system.
namespace QZCentre {
Q_NAMESPACE

// The overall fault severity the service reports. Unrecognised also stands
// for an answer that carries no readable status: a broken answer never shows
// a healthy system.
enum EFaultSeverity { Normal = 0, Warning = 1, Error = 2, Fault = 3, Unrecognised = 4 };
Q_ENUM_NS(EFaultSeverity)

} // namespace QZCentre

Q_DECLARE_METATYPE(QZCentre::EFaultSeverity)
