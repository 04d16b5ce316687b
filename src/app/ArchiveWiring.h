#pragma once

class Form1;

// "Step2:导入" (Command7) builds the archive key index and runs zrdr; zrdr, with
// "导入时自动对位" checked, hands its rows to the archive placement and empties the index
// at its end.
void wireArchiveImport(Form1& form);
