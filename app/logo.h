// The program's logo: a window with the picture, shown centred on the
// screen while the application starts and kept for at least two seconds.
#pragma once

// Shows the logo when the program has one; nothing otherwise.
void showLogo();
// Waits (sleeping) until the logo has been up for two seconds, then closes
// it and releases the picture; nothing when no logo is shown.
void closeLogo();
