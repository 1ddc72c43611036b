// Where a form that is being moved or sized comes to rest.
#pragma once

#include "controls/forms/CustomWPForm.h"

namespace kestrin {

enum TFormEdge { feLeft, feTop, feRight, feBottom };
using TFormEdges = TFlags<TFormEdge>;

/// The edges that one of the system's WMSZ_ codes drags; none for any other number.
TFormEdges EdgesOfSizingCode(int code);

/// Applies the form's size limits, the pull of its neighbours and of the work area (unless Alt is held), and its grid
/// to new bounds. `edges` are those being dragged; with none the form is being moved.
void SnapSizingRect(const TCustomWPForm& form, TFormEdges edges, TRect& rect);
void SnapMovePosition(const TCustomWPForm& form, TPoint& position);

/// The box around the work areas of all monitors.
TRect DesktopWorkArea();

} // namespace kestrin
