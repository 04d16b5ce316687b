#pragma once

class Form1;

// Connects the entry sheet's selection change to the current-row picture display,
// Timer2 to the zoom and scroll keys, and Command4 to the hidden browser's page.
void wireViewer(Form1& form);
