// The form engine: draws a setup page of field records in a window and lets the
// user walk through its fields and edit them, under the menu bar of the pages.
// May call: kit/, the editor's fatal exit.
#pragma once

// The menu bar over the seven setup pages; returns when the user leaves it with Esc.
int setup_bar();
