// Where windows open: the place a person left them (kept between runs in the per-user settings
// store, never Options.ini), always whole on a screen.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace windowplacement {

// The frame's top-left moved the least so that the whole frame lies in `available`; a frame
// larger than `available` keeps its top-left corner (title bar and menus) on the screen.
QPoint inside(const QRect &frame, const QRect &available);

// A frame of `size` beside `anchor`: to its right where there is room, else to its left, level
// with its top; where neither fits, the corner of `available` that covers least of
// `keepClear` (the part of the anchor that must stay in sight), the top right one first.
QPoint beside(const QRect &anchor, const QRect &keepClear, const QSize &size, const QRect &available);

// Call on the first showing, before the window is mapped: the saved place kept whole on the
// screen; without one, beside `anchor` (when given), else centred on the screen.
void restore(QWidget *window, const QWidget *anchor = nullptr, const QRect &keepClear = {});
void save(const QWidget *window);

} // namespace windowplacement
