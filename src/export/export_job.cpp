#include "export/export_job.h"

CExportJob* ExportJobInstance = nullptr;
HWND OwnerWindow = nullptr;

CExportJob::CExportJob() { Texts.SetLanguage(std::string()); }

HWND ForegroundWindowOfThisProcess() {
  HWND window = GetForegroundWindow();
  DWORD process = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0) return nullptr;
  return process == GetCurrentProcessId() ? window : nullptr;
}

CExportJob& CurrentExportJob() {
  if (ExportJobInstance == nullptr) ExportJobInstance = new CExportJob();
  return *ExportJobInstance;
}

void EndExportJob() {
  delete ExportJobInstance;
  ExportJobInstance = nullptr;
}
