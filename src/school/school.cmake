# The windows of the school's own data and statistics.
find_package(Qt6 REQUIRED COMPONENTS Charts)

# The school's record, pupil numbers and class changes: no widgets, so tests call them directly.
target_sources(kevran_core PRIVATE
    school/SchoolRequisites.h school/SchoolRequisites.cpp
    school/StudentSizeStore.h school/StudentSizeStore.cpp
    school/ClassTransfer.h school/ClassTransfer.cpp
)
target_sources(kevran_ui PRIVATE
    school/SchoolWindows.cpp
    school/ChartPanel.h school/ChartPanel.cpp
    school/SchoolLookups.h school/SchoolLookups.cpp
    school/UnitListSchoolAdminEdit.h school/UnitListSchoolAdminEdit.cpp
    school/UnitStudentSize.h school/UnitStudentSize.cpp
    school/UnitStudentSizeReg.h school/UnitStudentSizeReg.cpp
    school/ClassChartWindow.h school/ClassChartWindow.cpp
    school/UnitSchoolSubject.h school/UnitSchoolSubject.cpp
    school/UnitScoolPartApp.h school/UnitScoolPartApp.cpp
    school/UnitChangeClassStudy.h school/UnitChangeClassStudy.cpp
    school/UnitBestClass.h school/UnitBestClass.cpp
)
target_link_libraries(kevran_ui PUBLIC Qt6::Charts)
