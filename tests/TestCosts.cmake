# The CTest entries that take longest in the sanitizer build of ./test.sh, with the seconds
# each took there (CTest records them in build/test/Testing/Temporary/CTestCostData.txt,
# "<entry> <runs> <seconds>"), read by cmake/QfTestCosts.cmake. Entries not named here
# start after these, in the order they are defined. A figure need not be exact: it puts
# the entry before shorter ones.
set(QF_TEST_COSTS
  richtext-edit.Screenshots 150
  MetafilePeerTest 68
  FB2WolConvertorLineBreaks 66
  ViewEvents/TheEventTable 64
  EditorEvents/TheEventTable 45
  RPFTableReadTotal 41
  RPHTMLPictures 37
  StyleSheetEvents/TheEventTable 26)
