#pragma once

class Form1;

// Connects "打开excel文件" (Command8), "打开EXCEL文件" (Command9) and "导出Excel" (Command11)
// to the workbook copy-in and the export of the entry sheet ssp1.
void wireWorkbookCommands(Form1& form);
