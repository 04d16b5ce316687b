#pragma once

class Form1;

// The menu "快速录入代码表" and step 4 of the entry sheet's selection change: both use the
// one code table window, which goes when the main window ends the program.
void wireCodeTable(Form1& form);
