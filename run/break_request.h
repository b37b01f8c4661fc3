#pragma once

namespace brambler {

// Thrown by the keyboard line after a break has been shown: the run ends at
// once through EndRun, with every channel closed.
struct BreakRequest {};

}  // namespace brambler
