#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace tarvo {

// Runs `fn` on the thread of `context` (the Qt user-interface thread for a window),
// queued, so a worker thread's callback never touches a widget itself. Nothing runs
// when `context` is gone by then.
template <class Fn> void PostToUi(QObject* context, Fn&& fn) {
    QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}

} // namespace tarvo
