# The windows of municipal-stage applications.
target_sources(kevran_ui PRIVATE
    applications/ApplicationWindows.cpp
    applications/StayFields.h applications/StayFields.cpp
    applications/UnitMaintainer.h applications/UnitMaintainer.cpp
    applications/UnitAppCreateFederal.h applications/UnitAppCreateFederal.cpp
    applications/UnitAppCreateEditReg.h applications/UnitAppCreateEditReg.cpp
    applications/UnitAppExport.h applications/UnitAppExport.cpp
)

# The changes and the report behind them: no widgets, so tests and benchmarks call them directly.
target_sources(kevran_core PRIVATE
    applications/MunicipalApplications.h applications/MunicipalApplications.cpp
    applications/ApplicationReport.h applications/ApplicationReport.cpp
)
