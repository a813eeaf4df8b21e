#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace telvimar {

// The hourglass, or another pointer, for as long as it lives.
class CursorEspera {
public:
    explicit CursorEspera(Qt::CursorShape forma = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(forma); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace telvimar
