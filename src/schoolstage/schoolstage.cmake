# The windows of school stage and experts.
target_sources(kevran_ui PRIVATE
    schoolstage/SchoolStageWindows.cpp
    schoolstage/UnitListExpertS.h schoolstage/UnitListExpertS.cpp
    schoolstage/UnitRegistrExpert.h schoolstage/UnitRegistrExpert.cpp
    schoolstage/UnitCreatureListSchool.h schoolstage/UnitCreatureListSchool.cpp
    schoolstage/UnitEncodeWorkTable.h schoolstage/UnitEncodeWorkTable.cpp
    schoolstage/UnitCreateRatingFinal.h schoolstage/UnitCreateRatingFinal.cpp
    schoolstage/UnitCreateRatingFinalEdit.h schoolstage/UnitCreateRatingFinalEdit.cpp
    schoolstage/UnitStatistic7M.h schoolstage/UnitStatistic7M.cpp
)

# The rating rule, the registration, the import and the workbooks: no widgets, so tests and
# benchmarks call them directly.
target_sources(kevran_core PRIVATE
    schoolstage/RatingRule.h schoolstage/RatingRule.cpp
    schoolstage/SchoolRating.h schoolstage/SchoolRating.cpp
    schoolstage/ExpertRegistration.h schoolstage/ExpertRegistration.cpp
    schoolstage/ScoreImport.h schoolstage/ScoreImport.cpp
    schoolstage/RatingExport.h schoolstage/RatingExport.cpp
    schoolstage/ParticipantListReport.h schoolstage/ParticipantListReport.cpp
)
