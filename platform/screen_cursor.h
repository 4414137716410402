#pragma once

namespace sorveta {

enum class ScreenCursor { crDefault, crHourGlass };

// The cursor of the whole application; an assignment, not a stack.
void SetScreenCursor(ScreenCursor cursor);
ScreenCursor CurrentScreenCursor();

}  // namespace sorveta
