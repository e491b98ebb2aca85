#pragma once

// Finding a window's widgets by object name.

#include <QString>
#include <QWidget>

#include <cstdlib>

namespace TestWidgets {

// The child of `window` named `name`; a missing one ends the test program,
// since every later step would act on nothing.
template <typename T>
T *child(const QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

} // namespace TestWidgets
