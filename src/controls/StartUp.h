#pragma once

namespace kestrin {

/// After the class library and graphics.
void StartUpControls();

/// Before them, once no control is left.
void ShutDownControls();

} // namespace kestrin
