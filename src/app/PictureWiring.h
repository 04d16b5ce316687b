#pragma once

class Form1;

// Connects the picture list's commands, its drops and the sheet fill zrdr to the main
// window's controls, and publishes the list and zrdr among its shared procedures.
void wirePictureCommands(Form1& form);
