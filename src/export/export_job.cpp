#include "export/export_job.h"

CExportJob* ExportJobInstance = nullptr;
HWND OwnerWindow = nullptr;

CExportJob::CExportJob() { Texts.SetLanguage(std::string()); }

CExportJob& CurrentExportJob() {
  if (ExportJobInstance == nullptr) ExportJobInstance = new CExportJob();
  return *ExportJobInstance;
}

void EndExportJob() {
  delete ExportJobInstance;
  ExportJobInstance = nullptr;
}
