#pragma once

class QWidget;

namespace sorveta {

// Lets screen readers follow a game: the client area reads as the board, with two children,
// the status row and the point under the keyboard's mark, which is the focus while it shows.
void InstallBoardAccessibility();

// Tells screen readers that the status text or the marked point changed.
void AnnounceStatusChange(QWidget* clientArea);
void AnnounceFocusedPoint(QWidget* clientArea);

}  // namespace sorveta
