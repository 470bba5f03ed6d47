// The system's messages: every text it shows a user in a message box, the
// error display or a progress window, each defined once under a name that
// says what it means. The texts are CP949 byte for byte as users know them
// (odd spacing and punctuation included); pieces ending in "Head"/"Tail"
// are put around a name or a number by their caller.
// Exercised by tests/floors/message_catalogue_test.cpp.
#pragma once

// Each library keeps its own copy of the texts it uses, bound when it is
// linked: exported, every text would be one more name the loader looks up
// and binds when a program loads the run time.
#pragma GCC visibility push(hidden)

// Memory, files and libraries.
inline constexpr char kMsgOutOfMemory[] = "메모리가 부족합니다.";
// In these texts "서류" (document) is the word for a file. It is "taken out" (꺼내다) when opened,
// "closed" (닫다), and "done away with" (없애다) when deleted; new messages should keep these verbs.
inline constexpr char kMsgCannotCreateFile[] = "서류를 만들 수 없습니다.";
inline constexpr char kMsgCannotOpenFile[] = "서류를 꺼낼 수 없습니다.";
inline constexpr char kMsgCannotReadFile[] = "서류를 읽을 수 없습니다.";
inline constexpr char kMsgCannotWriteFile[] = "서류에 쓸 수 없습니다.";
inline constexpr char kMsgCannotCloseFile[] = "서류를 닫지 못했습니다.";
inline constexpr char kMsgCannotDeleteFile[] = "서류를 없앨 수 없습니다.";
// Speaks of changing the document's name. kMsgUnlinkBeforeRename is the fuller text for the case
// in which links to other documents stand in the way.
inline constexpr char kMsgCannotRenameFile[] = "서류명을 바꿀 수 없습니다.";
inline constexpr char kMsgFileNotFound[] = "서류를 찾을 수 없습니다.";
// "The waiting time was exceeded": it names neither the thing waited for nor its user, so it fits
// a wait of whatever kind. The lock messages further down say who or what holds a table.
inline constexpr char kMsgWaitTimedOut[] = "대기시간을 초과하였습니다.";
inline constexpr char kMsgCannotLoadLibrary[] = "Library를 꺼낼 수 없습니다.";
// Announces that codes which are no characters were found and will be treated as blanks, so the
// reading goes on with changed text. The two literals are joined by the compiler in the middle of
// a sentence, which is why the first ends in a space.
inline constexpr char kMsgUnrecognisedCharacters[] =
    "문자로 인식할 수 없는 Code가 포함되어 있습니다. 이 서류는 손상되었거나 잘못 만들어진 것입니다. 인식할 수 "
    "없는 Code는 빈칸으로 처리합니다.";
// Ends in a question (overwrite it?), so it needs a box that can be answered; kMsgTableNameTaken
// states nearly the same fact without asking. The line feed puts the question on a line of its
// own.
inline constexpr char kMsgFileExistsOverwrite[] = "같은 이름의 서류가 있습니다.\n겹쳐 쓸까요?";
inline constexpr char kMsgRunCancelled[] = "실행이 취소되었습니다 !!";

// The labels of the lines of the error display.
inline constexpr char kMsgLabelTask[] = "하던 일";
// The labels hold no colon and no space at their end, so whatever separates a label from its value
// has to be added by the code that draws the line.
inline constexpr char kMsgLabelFileName[] = "서류명";
inline constexpr char kMsgLabelRecordPosition[] = "자료 위치";
inline constexpr char kMsgLabelFieldName[] = "항목명";

// What the system was doing: the task of the error display, and the title
// of a progress window.
inline constexpr char kMsgTaskCopyFile[] = "서류 복사";
// Three near-synonyms that must not be swapped: 베껴두기 copies records out to a document, 복사 copies
// them into one, and 베껴오기 brings them in from one.
inline constexpr char kMsgTaskCopyRecordsOut[] = "서류로 베껴두기";
inline constexpr char kMsgTaskCopyRecordsInto[] = "서류로 복사";
inline constexpr char kMsgTaskPasteRecords[] = "서류에서 베껴오기";
inline constexpr char kMsgTaskBackUpTable[] = "서류 백업";
// YB is the extension of table files, as in kMsgFilterYb. This title and kMsgTaskBackUpBlobFile
// name the two files of a backup separately, while kMsgTaskBackUpTable names the work as a whole.
inline constexpr char kMsgTaskBackUpTableFile[] = "백업YB";
inline constexpr char kMsgTaskBackUpBlobFile[] = "백업ED";
inline constexpr char kMsgTaskSort[] = "재배열";
inline constexpr char kMsgTaskFindByCondition[] = "조건찾기";
// "대입문", literally an assignment statement, is the users' word for a procedure. The automatic ones
// below are built on it as "자동 대입문".
inline constexpr char kMsgTaskProcedure[] = "대입문";
// The before and after texts differ in a single syllable, 전 (before) against 후 (after), for
// records here and for fields below. A swapped pair is easily overlooked and would send a user to
// the wrong procedure.
inline constexpr char kMsgTaskBeforeRecordSave[] = "레코드 수정전 자동 대입문";
inline constexpr char kMsgTaskAfterRecordSave[] = "레코드 수정후 자동 대입문";
inline constexpr char kMsgTaskBeforeFieldChange[] = "항목 수정전 자동 대입문";
inline constexpr char kMsgTaskAfterFieldChange[] = "항목 수정후 자동 대입문";
inline constexpr char kMsgTaskFieldDefaults[] = "항목 기본값 자동 대입문";

// Values, dates and times.
inline constexpr char kMsgUnknownType[] = "알 수 없는 형식입니다.";
// Integers have two separate faults: data that cannot be used as an integer at all, and a number
// that lies outside the range. The BIGINT pair below divides the faults in the same way, so a
// value such as "abc" and one with too many digits get different texts.
inline constexpr char kMsgNotAnInteger[] = "정수 항목에는 쓸 수 없는 자료입니다.";
inline constexpr char kMsgIntegerOutOfRange[] = "정수 범위를 벗어나는 자료입니다.";
inline constexpr char kMsgNotABigInteger[] = "BIGINT 항목에는 쓸 수 없는 자료입니다.";
inline constexpr char kMsgBigIntegerOutOfRange[] = "BIGINT 범위를 벗어나는 자료입니다.";
inline constexpr char kMsgNotAReal[] = "실수 항목에는 쓸 수 없는 자료입니다..";
inline constexpr char kMsgBadDate[] = "날짜를 잘못 썼습니다.";
inline constexpr char kMsgBadTime[] = "시간을 잘못 썼습니다.";
// Says that a value does not serve as a date, whereas kMsgBadDate says that a date was written
// wrongly. The messages after this one name the part at fault, month, day or sign.
inline constexpr char kMsgInvalidDateValue[] = "날짜값으로 적당하지 않습니다.";
inline constexpr char kMsgNegativeDate[] = "날짜값은 음수를 사용할 수 없습니다.";
inline constexpr char kMsgMonthBelowOne[] = "월은 1부터 시작합니다.";
// Together with kMsgMonthBelowOne this bounds the month to 1 through 12: 0 gets the lower text and
// 13 this one.
inline constexpr char kMsgMonthAboveTwelve[] = "월이 12보다 큽니다.";
inline constexpr char kMsgDayBelowOne[] = "일은 1부터 시작합니다.";
// A printf format with two int arguments whose order is fixed by the sentence: month 4 and last
// day 30 give "4월은 30까지 있습니다." Exchanged arguments would still compile and print nonsense.
inline constexpr char kMsgMonthLengthFormat[] = "%d월은 %d까지 있습니다.";  // month, its last day
inline constexpr char kMsgNegativeTime[] = "시간에는 음수를 사용할 수 없습니다.";
// The upper ends are inclusive: 59 is accepted and 60 is not, so there is no leap second.
inline constexpr char kMsgSecondAbove59[] = "초는 59까지 쓸 수 있습니다.";
inline constexpr char kMsgMinuteAbove59[] = "분은 59까지 쓸 수 있습니다.";
// The hour ends at 23, so midnight is written as hour 0 and not as 24.
inline constexpr char kMsgHourAbove23[] = "시는 23까지 쓸 수 있습니다.";
// The same words that core/lunar_calendar.h gives for a date outside its table of the lunar years
// 1841 to 2043; both places must change together.
inline constexpr char kMsgLunarDateOutOfRange[] = "입력된 데이타가 지정된 범위를 벗어났습니다.";

// Table files, their blocks, users and locks.
inline constexpr char kMsgBadFileStructure[] = "서류의 구조가 잘못 되었습니다.";
// Three degrees of misfit stand close together: kMsgBadFileStructure for a wrong inner structure,
// this one for an odd format, and kMsgWrongFileKind for a format that does not match the one
// expected.
inline constexpr char kMsgBadFileFormat[] = "서류 형식이 이상합니다.";
inline constexpr char kMsgWrongFileKind[] = "서류의 형식이 맞지 않습니다.";
// The YB file is the table file. It is the first of three refusals that name the expected kind of
// document; the query and report documents have theirs below, and kMsgNotFormDocument serves
// forms.
inline constexpr char kMsgNotATableFile[] = "YB file이 아닙니다.";
// "바탕서류" (base document) is the users' word for a table. The text covers one direction only, a
// table made by a higher version than the running program.
inline constexpr char kMsgNewerTableVersion[] = "바탕서류가 현재 프로그램보다 상위 버전에서 만들어졌습니다.";
inline constexpr char kMsgTableOfOtherProject[] = "다른 Project에 등록된 서류입니다.";
inline constexpr char kMsgNotQueryFile[] = "Query file이 아닙니다.";
inline constexpr char kMsgNotReportDocument[] = "서식서류가 아닙니다.";
inline constexpr char kMsgNoTableHandle[] = "Table handle이 없습니다.";
// Describes a state of the table, read-only, and not a missing right of the user. The rights have
// their own texts, such as kMsgNoRightToChangeData.
inline constexpr char kMsgTableReadOnly[] = "이 서류는 읽기 전용 상태입니다.";
// From here the obstacles narrow from the whole table to one record: the table is locked, others
// share it, others are entering some of its records, and the current record is in use. The
// narrower text tells the user how little has to be waited for.
inline constexpr char kMsgTableLocked[] = "서류가 잠겨 있습니다.";
inline constexpr char kMsgTableShared[] = "다른 사용자가 함께 사용하고 있습니다.";
inline constexpr char kMsgRecordsBeingEntered[] = "이 서류의 일부 자료를 다른 사용자가 입력하고 있습니다.";
inline constexpr char kMsgRecordInUse[] = "현재 자료를 다른 사람이 쓰고 있습니다.";
inline constexpr char kMsgNotAdministrator[] = "관리자가 아닙니다.";
inline constexpr char kMsgNoRightToOpen[] = "서류를 꺼낼 권한이 없습니다.";
inline constexpr char kMsgNoRightToChangeData[] = "자료를 수정할 수 있는 권한이 없습니다.";
// Each busy text names the operation that holds the table: sorting, selecting, a procedure,
// diagnosis, link checking, import and copying out. kMsgTableBusy closes the family without naming
// one, so it fits an operation that has no text of its own.
inline constexpr char kMsgTableBusySorting[] = "이 서류는 재배열 중입니다.";
inline constexpr char kMsgTableBusyCollecting[] = "이 서류는 모으기 중입니다.";
inline constexpr char kMsgTableBusyProcedure[] = "이 서류는 대입문 실행 중입니다.";
inline constexpr char kMsgTableBusyDiagnosing[] = "이 서류는 구조 진단 중입니다.";
inline constexpr char kMsgTableBusyCheckingLinks[] = "이 서류는 연결 항목 점검 중입니다.";
inline constexpr char kMsgTableBusyImporting[] = "이 서류는 자료 읽어들이기 중입니다.";
inline constexpr char kMsgTableBusyCopyingOut[] = "이 서류는 다른 서류로 자료를 복사하는 중입니다.";
inline constexpr char kMsgTableBusy[] = "이 서류는 작업 중입니다.";
inline constexpr char kMsgLinkedTable[] = "연결된 서류입니다.";
// States the obstacle first and the remedy on the second line: undo the links, then rename. The
// order matters, since other documents refer to this one by its name.
inline constexpr char kMsgUnlinkBeforeRename[] = "다른 서류와 연결되어 있습니다.\n먼저 연결을 풀고 서류명을 바꾸십시오.";
inline constexpr char kMsgTableNameTaken[] = "같은 이름의 서류가 있습니다.";
// Blocks fail in separate stages, each with its text: the information about a block cannot be
// read, the block is not a proper one, its contents cannot be read, or its position is wrong.
inline constexpr char kMsgCannotReadBlockInfo[] = "Block 정보를 읽을 수 없습니다.";
inline constexpr char kMsgBadBlock[] = "정상적인 Block이 아닙니다.";
inline constexpr char kMsgCannotReadBlock[] = "Block을 읽을 수 없습니다.";
inline constexpr char kMsgBadBlockPosition[] = "Block 위치가 틀립니다.";
inline constexpr char kMsgZeroLengthData[] = "자료의 길이가 0입니다.";
// Deletion marks a record and packing removes it later, which is why deleted data can still be met
// and reported here.
inline constexpr char kMsgDeletedData[] = "삭제된 자료입니다.";
inline constexpr char kMsgNoDeletedRecords[] = "삭제 표시된 자료가 없습니다.";
// 개 is the counting word and follows the number without a space: 3 gives "3개의 삭제표시된 자료가 있습니다." For
// a count of zero kMsgNoDeletedRecords is the whole sentence.
inline constexpr char kMsgDeletedRecordsTail[] = "개의 삭제표시된 자료가 있습니다.";  // after their count
// Asks whether the marked records are to be removed from the document. This is the packing step,
// after which the marks no longer stand for anything that could be restored.
inline constexpr char kMsgAskPackDocument[] = "서류에서 표시된 자료를 없앨까요?";
// A function that works on a document or a control was given no window.
inline constexpr char kMsgNoWindow[] = "No hwnd.";

// Fields and the creation of tables.
inline constexpr char kMsgBadFieldNumber[] = "항목 번호가 이상합니다.";
// The name is written wrongly. The three texts below separate the other reasons a name is refused:
// already taken, unfit as a name, and a word of the language itself.
inline constexpr char kMsgBadFieldName[] = "항목명이 잘못 쓰였습니다.";
inline constexpr char kMsgFieldNameTaken[] = "같은 이름의 항목이 있습니다.";
inline constexpr char kMsgNameUnfitForFieldOrVariable[] = "항목명이나 변수명으로 쓰기에 적합하지 않습니다.";
// Fields and variables share one space of names in the language, so its keywords are closed to
// both; a field named like one could not be told from the keyword in a procedure.
inline constexpr char kMsgKeywordAsName[] = "지시어는 항목명이나 변수명으로 사용할 수 없습니다.";
inline constexpr char kMsgNoFieldsGiven[] = "항목이 지정되지 않았습니다.";
// The limit is written into the sentence and does not follow a constant, so a changed limit needs
// a changed text. It differs from the 4095 columns of kMsgFidTooManyColumns and the 2046 fields of
// kMsgDbaseTooWide.
inline constexpr char kMsgTooManyFields[] = "항목은 4096개까지 만들 수 있습니다.";
// 65535 is the largest value of an unsigned 16-bit number. It bounds the whole record and not one
// field: two fields of 40000 bytes each would pass alone and fail together at 80000.
inline constexpr char kMsgRecordTooLarge[] = "자료 하나의 크기는 65535 Byte를 넘을 수 없습니다.";
inline constexpr char kMsgNotATextField[] = "글 항목이 아닙니다.";
inline constexpr char kMsgNotAPictureField[] = "그림 항목이 아닙니다.";
// The field's contents do not meet its limiting condition. This is a rule set for the field,
// unlike the type errors above, which concern values the field cannot hold at all.
inline constexpr char kMsgFieldFailsRule[] = "항목의 내용이 제한조건에 맞지 않습니다.";
// Begins with a space because it follows a bare type name, as in "BIGINT" and then " 형식은"; a
// caller that adds its own space would print two.
inline constexpr char kMsgNoMinimumOfTypeTail[] = " 형식은 최소값를 구할 수 없습니다.";  // after the type's name
inline constexpr char kMsgNoMaximumOfTypeTail[] = " 형식은 최대값를 구할 수 없습니다.";  // after the type's name

// Records, selections and sorting.
inline constexpr char kMsgRecordOutOfRange[] = "레코드 범위를 벗어났습니다.";
// Says that no such data exists, while kMsgNoMoreFound fits a search that already had its hits and
// ran out of further ones.
inline constexpr char kMsgNoSuchData[] = "해당 자료가 없습니다.";
inline constexpr char kMsgNoMoreFound[] = "더 이상 찾는 자료가 없습니다.";
inline constexpr char kMsgNoFindString[] = "No find string.";
// "모으기" (collecting) is the users' word for a selection. This text and the next are opposite
// states: one says that a selection is in force, the other that none is.
inline constexpr char kMsgCollected[] = "모으기를 한 상태입니다.";
inline constexpr char kMsgNotCollected[] = "모은 상태가 아닙니다.";
inline constexpr char kMsgEmptyCondition[] = "조건문의 내용이 없습니다.";
// Text and picture fields hold contents of free length outside the ordinary values, so they offer
// no key to sort by.
inline constexpr char kMsgCannotSortByBlob[] = "글이나 그림 항목으로는 재배열할 수 없습니다.";
// The right concerns keeping a sort order under a name, not sorting itself.
inline constexpr char kMsgNoRightToKeepSort[] = "재배열 보관 권한이 없습니다.";
inline constexpr char kMsgSortNameNotGiven[] = "재배열 이름이 지정되지 않았습니다.";
// The title of a selection's progress and its task on the error trail.
inline constexpr char kMsgTaskSelect[] = "모으기";
inline constexpr char kMsgNoRightToDiagnose[] = "서류 진단의 권리가 없습니다.";
inline constexpr char kMsgCannotSaveRecord[] = "레코드를 수정하거나 추가할 수 없습니다.";
// The line feed at the start sets the sentence below an earlier one. The full line is this head,
// the parent's name, a closing quote from the caller, and the tail, which has no quote of its own;
// kMsgLinkValueNotFoundTail does bring its quote, so the two tails are not interchangeable.
inline constexpr char kMsgParentValueNotFoundHead[] = "\n참조항목의 내용을 '";  // then the parent's name and "'"
inline constexpr char kMsgParentValueNotFoundTail[] = "에서 찾을 수 없습니다.";
// Quotes the path to a command: the edit menu, then "원래 자료로". The same words are the caption in
// kMsgGridMenuUndoRecord, so a renamed command must be renamed here as well, or the advice leads
// nowhere.
inline constexpr char kMsgRestoreWithEditMenu[] = "원래 레코드를 복구하려면 '편집/원래 자료로' 메뉴를 사용하십시오.";
inline constexpr char kMsgNoRightToDelete[] = "자료를 삭제할 권리가 없습니다.";
inline constexpr char kMsgCannotRestoreRecord[] = "레코드를 복구할 수 없습니다.";
// Progress titles are bare nouns (deletion, restoring of data) without a sentence ending, unlike
// the error texts around them.
inline constexpr char kMsgProgressDeleteRecords[] = "자료 삭제";
inline constexpr char kMsgProgressUndeleteRecords[] = "자료 복구";
// These two automatic procedures belong to deleting and undeleting a record. Saving a record has
// its own pair, kMsgTaskBeforeRecordSave and kMsgTaskAfterRecordSave.
inline constexpr char kMsgTaskAfterRecordDelete[] = "레코드 삭제시 자동 대입문";
inline constexpr char kMsgTaskAfterRecordUndelete[] = "레코드 복구시 자동 대입문";
inline constexpr char kMsgNoRightToPack[] = "자료를 정리할 수 있는 권한이 없습니다.";
// Explains why packing is not offered for a table reached through ODBC: its records marked as
// deleted are cleared automatically, so there is nothing for the user to start.
inline constexpr char kMsgServerTablePacksItself[] = "ODBC로 연결된 서류의 삭제 표시된 자료들은 자동으로 정리됩니다.";
// Names all three kinds of field that prevent inserting records between others: primary key,
// reference and index fields. One of them in the table is enough.
inline constexpr char kMsgTableHasKeysOrLinks[] = "기본항목, 참조항목, 인덱스항목이 있는 서류는 자료 끼워넣기를 할 수 없습니다.";
inline constexpr char kMsgNoSameFields[] = "같은 항목이 없습니다.";
// Copying a keyed table into itself would repeat every key it copies, against the rule of
// kMsgDuplicatePrimaryKey. A table without a primary key is not covered by this sentence.
inline constexpr char kMsgKeyedTableCopiesIntoItself[] = "기본항목이 설정된 서류는 자기 자신의 자료를 자기의 서류에 복사할 수 없습니다.";
// Refuses to empty a table that is its own target; a copy that first clears its destination would
// destroy the records it is about to read.
inline constexpr char kMsgCannotEmptyOwnTable[] = "자신의 서류는 자료 삭제를 할 수 없습니다.";

// Indexes and primary keys.
inline constexpr char kMsgBadIndexFile[] = "인덱스 서류가 이상합니다.";
// Reports a repair that is already done: the index looked wrong and was made anew. It asks nothing
// of the user, unlike kMsgBadIndexFile, which states the fault alone.
inline constexpr char kMsgIndexRebuilt[] = "인덱스 서류가 이상하여 다시 만들었습니다.";
// The index file is full and takes no more data, so records that need an entry in it cannot be
// added, however much room the disk has.
inline constexpr char kMsgIndexFull[] = "인덱스 서류가 가득 찼습니다. 더 이상 자료를 넣을 수 없습니다.";
inline constexpr char kMsgNotAnIndexField[] = "인덱스 항목이 아닙니다.";
inline constexpr char kMsgNoPrimaryKey[] = "기본항목이 없습니다.";
inline constexpr char kMsgPrimaryKeyNotSet[] = "기본항목이 설정되어 있지 않습니다.";
// Null and repetition are the two ways a key can fail, and each has its own text: this one for an
// empty key, the next for a key that another record already has.
inline constexpr char kMsgPrimaryKeyNull[] = "기본항목은 Null일 수 없습니다.";
inline constexpr char kMsgDuplicatePrimaryKey[] = "기본항목은 중복될 수 없습니다.";
// With 5 records the pieces read "기본항목이 중복되거나 빈칸인 자료 5개를 삭제 표시하였습니다." The records are marked as
// deleted and not removed, and the count covers repeated and blank keys together.
inline constexpr char kMsgDuplicateKeysMarkedHead[] = "기본항목이 중복되거나 빈칸인 자료 ";  // then their count
inline constexpr char kMsgDuplicateKeysMarkedTail[] = "개를 삭제 표시하였습니다.";
// Child tables find their parent record through its primary key, so the key cannot be given up
// while such tables exist.
inline constexpr char kMsgChildrenKeepPrimaryKey[] = "딸린 서류가 있으면 기본항목을 해제할 수 없습니다.";

// Parent tables and their links.
inline constexpr char kMsgNoParentInfo[] = "어미서류 정보가 없습니다.";
// "어미서류" (mother document) is the parent table and "딸린서류" (attached document) the child. "연결항목"
// and "참조항목" are the fields of the child that point to the parent's primary key, "기본항목".
inline constexpr char kMsgCannotWriteParentInfo[] = "어미 서류 정보를 기록할 수 없습니다.";
inline constexpr char kMsgNoParentTable[] = "어미서류가 없습니다.";
inline constexpr char kMsgNotAParentTable[] = "어미서류가 아닙니다.";
inline constexpr char kMsgNoLinkFieldInfo[] = "연결항목 정보가 없습니다.";
// A link field is known by name and its name is missing from the table, as can happen when the
// field was renamed or removed. kMsgNoLinkFieldInfo is for the case where the information itself
// is missing.
inline constexpr char kMsgLinkFieldNotInTable[] = "연결항목 이름을 서류에서 찾을 수 없습니다.";
inline constexpr char kMsgNotLinkableToParent[] = "어미 서류에 연결할 수 없는 자료입니다.";
inline constexpr char kMsgCannotOpenParent[] = "어미서류를 열 수 없습니다.";
inline constexpr char kMsgNoSuchLinkedField[] = "연결서류에 해당 항목이 없습니다.";
// The record cannot go or change its key while a child table still refers to it; otherwise the
// child's reference would point at nothing.
inline constexpr char kMsgRecordUsedByChild[] = "딸린서류에 연결되어 있는 자료입니다.";
inline constexpr char kMsgCannotOpenChildIndex[] = "딸린서류의 Index를 열 수 없습니다.";
inline constexpr char kMsgCannotWriteChildInfo[] = "딸린 서류 정보를 기록할 수 없습니다.";
// Starts with the quote that closes the parent's name, so the caller adds only the opening one:
// "'", the name, then this tail.
inline constexpr char kMsgLinkValueNotFoundTail[] = "'에서 연결 자료를 찾을 수 없습니다.";  // after "'" and the parent's name
inline constexpr char kMsgNotAChildTable[] = "딸린서류가 아닙니다.";
// A link pairs the key fields with the reference fields one to one. A parent whose key has 2
// fields therefore needs exactly 2 reference fields here; with 1 or 3 no pairing exists.
inline constexpr char kMsgKeyAndLinkCountsDiffer[] = "어미서류의 기본항목 수와 현재서류의 참조항목 수가 맞지 않습니다.";
// Equal counts are not enough: each pair must also agree in type. kMsgFieldWidthsDiffer covers
// pairs whose fields differ in length.
inline constexpr char kMsgKeyAndLinkTypesDiffer[] = "기본항목과 연결항목의 형식이 다릅니다.";
inline constexpr char kMsgAlreadyALinkField[] = "연결 항목입니다.";
inline constexpr char kMsgTypesDoNotMatch[] = "형식이 맞지 않습니다.";
inline constexpr char kMsgFieldWidthsDiffer[] = "항목의 길이가 서로 다릅니다.";
// The pieces form two sentences. For a missing parent P: this head, P, kMsgCannotFindTail. For a
// missing field F: this head, P, kMsgParentLinkFieldHead, F, kMsgCannotFindTail. Every quote lies
// in the pieces, so the caller adds the bare names.
inline constexpr char kMsgParentTableHead[] = "어미서류 '";           // then the parent's name
inline constexpr char kMsgParentLinkFieldHead[] = "'에 연결된 항목 중 '";  // after the parent's name, then a field's
// Ends in a line feed so that a further sentence can follow on its own line;
// kMsgLinkDroppedForGood reads naturally as that continuation.
inline constexpr char kMsgCannotFindTail[] = "'을 찾을 수 없습니다.\n";  // after a parent's or a field's name
// Tells the user of a lasting change: the link cannot be recovered and is therefore undone, not
// merely skipped this time.
inline constexpr char kMsgLinkDroppedForGood[] = "이 연결은 복구할 수 없으므로 연결을 해제합니다.";
inline constexpr char kMsgCannotOpenIndexFile[] = "인덱스 서류를 열 수 없습니다.";
inline constexpr char kMsgTooManyParents[] = "어미서류가 너무 많습니다.";
// Distinguishes a repeated parent from kMsgTooManyParents above, which concerns how many there are
// and not their names.
inline constexpr char kMsgParentNameTaken[] = "같은 이름의 어미 서류가 있습니다.";
inline constexpr char kMsgParentNotInLinks[] = "연결 정보에서 어미서류를 찾을 수 없습니다.";
inline constexpr char kMsgTaskCheckLinks[] = "연결항목 점검";

// Compiling the language: names, statements and expressions.
inline constexpr char kMsgNumberOutOfRange[] = "처리할 수 있는 범위 밖의 숫자입니다.";
// Constants of the source are refused for size here, a number beyond the range. The next two texts
// do the same for a string and for a name that are too long.
inline constexpr char kMsgStringTooLong[] = "문자열이 너무 깁니다.";
inline constexpr char kMsgNameTooLong[] = "명칭이 너무 깁니다.";
inline constexpr char kMsgUnexpectedEnd[] = "문장이 비정상적으로 끝났습니다.";
// Covers names and signs alike, for a mark that is no part of the language as well as for a word
// nobody declared; kMsgUnknownName speaks of names alone.
inline constexpr char kMsgUnknownNameOrSign[] = "알 수 없는 명칭이나 부호입니다.";
inline constexpr char kMsgUnknownName[] = "알 수 없는 명칭이 있습니다.";
// Carries both forms of the subject particle, 가 after a vowel and 이 after a consonant, because the
// character put in front is not known here. With ";" and an opening quote from the caller it reads
// "';'가(이) 빠졌습니다."
inline constexpr char kMsgMissingCharacterTail[] = "'가(이) 빠졌습니다.";  // after "'" and the character
inline constexpr char kMsgMissingCloseParenthesis[] = "')'가 빠졌습니다.";
inline constexpr char kMsgMissingCloseBrace[] = "} 가 빠졌습니다.";
inline constexpr char kMsgSyntaxError[] = "문법이 틀렸습니다.";
// "아니" is the language's word for not and "아니면" its else. The texts quote the keywords as a
// programmer writes them, so they must follow the spelling the compiler accepts.
inline constexpr char kMsgMisplacedNot[] = "'아니'가 잘못 쓰였습니다.";
inline constexpr char kMsgMisplacedElse[] = "'아니면'이 잘못 쓰였습니다.";
// Variables may be declared at the start of a block and nowhere else in it, so a declaration after
// the first statement is refused with this text.
inline constexpr char kMsgDeclarationNotAtBlockStart[] = "변수 선언은 Block의 시작 부분에서만 할 수 있습니다.";
inline constexpr char kMsgExpressionTooComplex[] = "수식이 너무 복잡합니다.";
// More than one expression stands where a single one belongs. This is a matter of count, unlike
// kMsgExpressionTooComplex, where one expression is too involved.
inline constexpr char kMsgNotOneExpression[] = "수식이 하나가 아닙니다.";
inline constexpr char kMsgCannotCompute[] = "계산할 수 없습니다.";
inline constexpr char kMsgCannotAssign[] = "대입할 수 없습니다.";
// The receiving type comes first and the given type second: "'", A, this text, B and the tail say
// that type A cannot take a value of type B. The caller supplies only the very first quote; the
// names exchanged would turn the meaning round.
inline constexpr char kMsgTypeCannotTakeHead[] = "' 형식에는 '";          // between two type names
inline constexpr char kMsgTypeCannotTakeTail[] = "' 형식을 대입할 수 없습니다.";
inline constexpr char kMsgCodeTooLong[] = "프로그램 코드가 너무 깁니다.";
inline constexpr char kMsgTooManyConstants[] = "프로그램의 상수가 너무 많습니다.";
// A short title without a sentence ending, to stand over or before a reason. The three texts after
// it are full sentences: no condition, an odd one, and one that is too long.
inline constexpr char kMsgConditionError[] = "조건식 오류";
inline constexpr char kMsgNoCondition[] = "조건식이 없습니다.";
inline constexpr char kMsgBadCondition[] = "조건식이 이상합니다.";
inline constexpr char kMsgConditionTooLong[] = "조건식이 너무 깁니다.";

// Compiling the language: fields, variables and calls.
inline constexpr char kMsgNotAFieldName[] = "항목명이 아닙니다.";
// "rec" is the class of the current record, whose members are the table's fields and its own
// functions. A name after it that is neither gets this text; other classes get kMsgNotClassMember.
inline constexpr char kMsgNotFieldOrRecMethod[] = "항목명이 아니거나 rec class의 함수가 아닙니다.";
inline constexpr char kMsgNotClassMember[] = "해당 class의 함수나 data가 아닙니다.";
// A field, and in the next text a variable, would hide or be confused with a global variable of
// the same name, so the collision is refused and not resolved by a rule of precedence.
inline constexpr char kMsgFieldNameIsGlobal[] = "항목명이 공용변수명과 중복됩니다";
inline constexpr char kMsgVariableNameIsGlobal[] = "변수명이 공용변수명과 중복됩니다";
inline constexpr char kMsgNameTakenByFieldOrVariable[] = "항목이나 변수명으로 지정되어 있습니다.";
inline constexpr char kMsgNoVariableName[] = "변수명이 없습니다.";
inline constexpr char kMsgGlobalVariableExists[] = "같은 이름의 공용 변수가 있습니다.";
inline constexpr char kMsgVariableExists[] = "같은 이름의 변수가 있습니다.";
// The first line says only that the variable's name is wrong; the bracketed second line gives the
// reason, a field of the same name. The language reads both without a mark to tell them apart.
inline constexpr char kMsgVariableNamedLikeField[] = "변수의 이름이 잘못되었습니다.\n(같은 이름의 항목이 있음)";
// Concerns the pointer to the record and not the data in it; kMsgReadOnlyData is the text for data
// that cannot be changed.
inline constexpr char kMsgReadOnlyRecordPointer[] = "수정할 수 없는 Record Pointer입니다.";
inline constexpr char kMsgReadOnlyData[] = "수정할 수 없는 자료입니다.";
inline constexpr char kMsgPrimaryKeyReadOnly[] = "기본항목은 수정할 수 없습니다.";
// A procedure can reach the fields of a parent table, but its key, link and index fields are
// closed to changes from there, each with its own text, because links and lookups rest on them.
inline constexpr char kMsgParentPrimaryKeyReadOnly[] = "어미서류의 기본항목은 수정할 수 없습니다.";
inline constexpr char kMsgParentLinkFieldReadOnly[] = "어미서류의 연결항목은 수정할 수 없습니다.";
inline constexpr char kMsgParentIndexFieldReadOnly[] = "어미서류의 인덱스항목은 수정할 수 없습니다.";
inline constexpr char kMsgTooFewArguments[] = "함수의 인수가 모자랍니다.";
inline constexpr char kMsgTooManyArguments[] = "함수의 인수가 많습니다";
// Follows an ordinal: for argument 2 and a type named T the whole reads "2째 인수의 형식은 'T'입니다." The
// quotes around the type are in the two pieces.
inline constexpr char kMsgArgumentTypeHead[] = "째 인수의 형식은 '";  // after the argument's number
inline constexpr char kMsgArgumentTypeTail[] = "'입니다.";            // after the type's name
// Here the ordinal 1 is part of the sentence, so it is complete as it stands and must not be put
// after a number like kMsgArgumentTypeHead.
inline constexpr char kMsgFirstArgumentNotField[] = "1째 인수는 항목이어야 합니다.";
inline constexpr char kMsgFirstArgumentTypeUnusable[] = "1째 인수로 사용할 수 없는 형식입니다.";

// Running the language.
inline constexpr char kMsgArgumentOutOfDomain[] = "인수가 계산 범위를 넘었습니다.";
// Too large and too small are separate texts for the two ends of a calculation, in which either an
// operand or the result may be at fault. kMsgArgumentOutOfDomain is for arguments for which no
// result is defined.
inline constexpr char kMsgResultTooLarge[] = "계산 수치나 결과가 큽니다.";
inline constexpr char kMsgResultTooSmall[] = "계산 수치나 결과가 작습니다.";
inline constexpr char kMsgNoProcedureName[] = "대입문 이름이 지정되지 않았습니다.";
inline constexpr char kMsgNoConditionName[] = "조건문 이름이 지정되지 않았습니다.";
inline constexpr char kMsgNoConditionOrProcedure[] = "조건식 또는 대입문이 없습니다.";
// Three internal faults of a call to a built-in function: the argument, the place for the result,
// or the object it works on is absent. They are English like the other internal faults, since a
// user cannot cure them.
inline constexpr char kMsgBuiltinArgumentMissing[] = "Built-in function argument missing.";
inline constexpr char kMsgBuiltinResultMissing[] = "Built-in function result missing.";
inline constexpr char kMsgBuiltinObjectMissing[] = "Built-in function object missing.";
// Follows the function's bare name and adds the brackets itself: f gives "f( )은 꾸민서류에서만 사용할 수
// 있습니다." This one allows forms alone, the next forms and reports; "꾸민서류" is a form and "서식서류" a
// report.
inline constexpr char kMsgFormViewOnlyTail[] = "( )은 꾸민서류에서만 사용할 수 있습니다.";  // after the function's name
inline constexpr char kMsgFormOrReportOnlyTail[] = "( )는 꾸민서류나 서식서류에서만 사용할 수 있습니다.";  // after the function's name
inline constexpr char kMsgObjectNotFoundHead[] = "Can not find the specified object '";  // then the name and "'"
// The refused values are those below -1 and those above 1, so the ends -1 and 1 themselves remain
// valid. The same holds for asin.
inline constexpr char kMsgAcosOutOfRange[] = "acos : -1보다 작거나 1보다 큰 수를 계산할 수 없습니다.";
inline constexpr char kMsgAsinOutOfRange[] = "asin : -1보다 작거나 1보다 큰 수를 계산할 수 없습니다.";
inline constexpr char kMsgPositiveRootOnly[] = "양수근만 구합니다.";
// Refuses every base that is not positive, zero included, when the exponent has a fraction: -4 to
// the power 0.5 has no real value, while -4 to the power 2 is 16.
inline constexpr char kMsgNonPositiveFractionalPower[] = "양이 아닌 수는 소숫점으로 제곱할 수 없습니다.";
inline constexpr char kMsgNegativeFractionalRoot[] = "음수의 소수근은 구할 수 없습니다.";
// An even root of a negative number does not exist among the reals, as with the square root of -4,
// but an odd one does: the cube root of -8 is -2. That is why the text speaks of even roots.
inline constexpr char kMsgNegativeEvenRoot[] = "음수의 짝수근은 구할 수 없습니다.";

// Actions, macros and menus.
inline constexpr char kMsgActionCurrentRecord[] = "현재 자료";
// The action texts come without a sentence ending because they are shown as choices or fragments,
// not as messages: the current record, all records, to a given position, to a new record.
inline constexpr char kMsgActionAllRecords[] = "전체 자료";
inline constexpr char kMsgActionGoToNumber[] = "지정위치로";
inline constexpr char kMsgActionGoToNew[] = "자료추가로";
inline constexpr char kMsgActionFromStart[] = "처음부터";
inline constexpr char kMsgActionFindNext[] = "다음찾기";
// Ends in a space so that the label to jump to can follow: "자료없으면 Jump to " and L. This one is for
// a record that is missing and the next for a document that is missing.
inline constexpr char kMsgActionNoRecordJumpTo[] = "자료없으면 Jump to ";
inline constexpr char kMsgActionNoFileJumpTo[] = "서류없으면 Jump to ";
inline constexpr char kMsgActionWriteToDisk[] = "Disk에 쓰기";
// Four tails can stand after it, for views in general, reports (kMsgReportActionUnusableTail),
// forms (kMsgFormActionUnusableTail) and tables (kMsgGridActionUnusableTail). With a name X the
// general one reads "X : 사용할 수 없는 기능입니다."
inline constexpr char kMsgActionUnusableSeparator[] = " : ";  // between the action's Korean name and the tail
inline constexpr char kMsgActionUnusableTail[] = "사용할 수 없는 기능입니다.";
// Names the function in which the pointer was missing. kMsgNoFormActionPointer names run_action()
// instead, so the text alone shows which of the two action runners was at work.
inline constexpr char kMsgNoActionPointer[] = "No action pointer in runAction().";
// The texts of this group tell which setting of an action was left empty: condition, report, form,
// document to open, dialog or kind of information. Each is raised for a missing value, not for a
// value that leads nowhere.
inline constexpr char kMsgConditionNameNotSpecified[] = "Condition name is not specified.";
inline constexpr char kMsgReportFileNotSpecified[] = "Report file is not specified.";
inline constexpr char kMsgFormFileNotSpecified[] = "Form file is not specified.";
inline constexpr char kMsgOpenFileNotSpecified[] = "Open file is not specified.";
inline constexpr char kMsgDialogFileNotSpecified[] = "Dialog file is not specified.";
inline constexpr char kMsgInfoTypeNotSpecified[] = "Information type is not specified.";
inline constexpr char kMsgNoMacroName[] = "매크로 이름이 지정되지 않았습니다.";
// With a macro M the two pieces read "Macro 'M' may be stored outside of the table." It voices a
// possibility, while kMsgMacroNotInTable states that the macro is not there.
inline constexpr char kMsgMacroOutsideTableHead[] = "Macro '";
inline constexpr char kMsgMacroOutsideTableTail[] = "' may be stored outside of the table.";
// "점프할 이름 '", the label and the tail say that the name to jump to was not found. The quotes are in
// the pieces, so the label goes in bare.
inline constexpr char kMsgJumpLabelNotFoundHead[] = "점프할 이름 '";
inline constexpr char kMsgJumpLabelNotFoundTail[] = "'를 찾을 수 없습니다.";
inline constexpr char kMsgMacroNameNotSpecified[] = "Macro name is not specified.";
inline constexpr char kMsgSpecifiedMacroHead[] = "Specified macro '";
inline constexpr char kMsgSpecifiedMacroTail[] = "' does not exist.";
// The whole sentence for places that have no name to show; where the name is at hand,
// kMsgSpecifiedMacroHead and its tail enclose it.
inline constexpr char kMsgSpecifiedMacroMissing[] = "Specified macro does not exist.";
inline constexpr char kMsgSortNameMissing[] = "Specified sort name does not exist.";
inline constexpr char kMsgSortNameNotSpecified[] = "Sort name is not specified.";
inline constexpr char kMsgTaskMacroStep[] = "Macro #";  // followed by the step's number
// Macros and procedures can start one another, so endless nesting may run through both kinds; the
// text therefore blames them together.
inline constexpr char kMsgMacroTooDeep[] = "매크로와 대입문이 너무 깊게 중첩되어 실행할 수 없습니다.";
inline constexpr char kMsgMenuNameNotSpecified[] = "Menu name is not specified.";
// States in Korean what kMsgMenuNameNotSpecified states in English. They stay two texts because
// each is kept word for word as users know it.
inline constexpr char kMsgNoMenuNameInDictionary[] = "Menu 이름이 지정되지 않았습니다.";
inline constexpr char kMsgMenuNameMissing[] = "Specified menu name does not exist.";
inline constexpr char kMsgNoPopupMenuName[] = "No Pop-up Menu Name.";
inline constexpr char kMsgNoMenuItemName[] = "No Menu Item Name.";
inline constexpr char kMsgNoMenuItem[] = "No Menu Item.";
// The limit of 100 menus opened by one menu is spelled out here and has to be changed by hand if
// the limit moves.
inline constexpr char kMsgMenuTooManyMenus[] = "A menu opens more than 100 menus.";
inline constexpr char kMsgTaskLoadMenu[] = "Load menu";
// The offset counts bytes, so it runs ahead of a count of characters as soon as Korean text stands
// before the error.
inline constexpr char kMsgCompileErrorPositionHead[] = "오류 위치: ";  // followed by the byte offset in the source
// A band is a horizontal strip of a report, here the one for the records. If it is higher than the
// page leaves room for, no record could be placed.
inline constexpr char kMsgReportDetailTooTall[] = "자료 Band의 높이가 너무 큽니다.";
inline constexpr char kMsgReportPageFileUnreadable[] = "Can not read report data information file.";
// Opening a report view: an existing report without its table, a new one
// without the wizard's block.
inline constexpr char kMsgReportNoTable[] = "No Table.";
// The wizard's block is the source of a new report's design, so without it there is nothing to lay
// out; an existing report lacks its table instead and gets kMsgReportNoTable.
inline constexpr char kMsgReportNoDesign[] = "No new report information.";
// Progress titles while a report is laid out and its pages read.
inline constexpr char kMsgProgressGroupFlags[] = "Set group flags";
// Laying out and reading back are different stages: this title and the one before it belong to the
// layout, and the next one to the reading of what the layout stored.
inline constexpr char kMsgProgressCalculatePages[] = "Calculate pages";
inline constexpr char kMsgProgressReadBandFlags[] = "Read band flags";
// A report's band statements, actions and element methods.
inline constexpr char kMsgTaskBandInitialValues[] = "밴드 초기값 실행";  // after the band's name and " : "
inline constexpr char kMsgTaskBandAssignments[] = "밴드 대입문 실행";  // after the band's name and " : "
// Narrows kMsgActionUnusableTail to reports: the action exists but has no meaning in a report
// document.
inline constexpr char kMsgReportActionUnusableTail[] = "서식서류에서 사용할 수 없는 기능입니다.";  // after name and " : "
inline constexpr char kMsgReportElementNameMissing[] = "찾는 요소의 이름이 지정되지 않았습니다.";
// The opening quote comes from the caller and the closing one from this text.
// kMsgReportElementNameMissing is for the earlier fault that no name was given to look for.
inline constexpr char kMsgReportElementNotFoundTail[] = "' 이름을 가진 요소를 찾을 수 없습니다.";  // after "'" and the name
inline constexpr char kMsgReportNotPictureBox[] = "그림상자가 아닙니다.";
// This and the three texts after it say that a feature is not there yet, for reports, forms,
// queries, and sound and telephone. They tell the user that the document itself is not at fault.
inline constexpr char kMsgReportsNotBuilt[] = "서식 서류를 다루는 기능이 아직 없습니다.";
inline constexpr char kMsgFormsNotBuilt[] = "꾸민 서류를 다루는 기능이 아직 없습니다.";
inline constexpr char kMsgQueriesNotBuilt[] = "Query 서류를 다루는 기능이 아직 없습니다.";
inline constexpr char kMsgMediaNotBuilt[] = "소리와 전화 기능이 아직 없습니다.";

// Sound files and audio CDs.
inline constexpr char kMsgNoSoundFile[] = "No sound file.";
inline constexpr char kMsgPlaySoundFailed[] = "Error returned from PlaySound()";
// Concerns the number of a track on an audio CD; the two texts before it concern sound files, one
// that is absent and one that failed to play.
inline constexpr char kMsgCdTrackInvalid[] = "NO of track is invalid.";

// The program file and its package.
inline constexpr char kMsgNotProgramFile[] = "QOP 서류가 아닙니다.";
// Refuses a program file of a higher version than the program that reads it, the same rule
// kMsgNewerTableVersion states for tables and kMsgFormVersionTooHigh for forms.
inline constexpr char kMsgProgramVersionTooHigh[] = "QOP Version이 Program Version보다 높습니다.";

// Start-up and the main window.
inline constexpr char kMsgCannotUseTempFolder[] = "Can't use temporary folder!";
// Gives two possible causes, a wrong working folder or no start document set, because a start
// document that is not found looks the same in both cases.
inline constexpr char kMsgStartDocumentMissing[] = "작업경로가 잘못 지정되었거나, 시작 서류가 지정되어 있지 않습니다.";
inline constexpr char kMsgRichTextNotBuilt[] = "The rich-text library is not built.";
inline constexpr char kMsgCanNotLoadHead[] = "Can not load ";  // then the library's file name and "!"
inline constexpr char kMsgCanNotLoadTail[] = "!";
inline constexpr char kMsgCanNotReadFile[] = "Can not read the file.";
inline constexpr char kMsgOdbcNotBuilt[] = "The ODBC bridge is not built.";
inline constexpr char kMsgOdbcBridgeMissing[] = "Can not find Dll for ODBC.";
inline constexpr char kMsgServerNotConnected[] = "Server에 접속이 되어 있지 않습니다.";
inline constexpr char kMsgSelectNotSpecified[] = "Select statement is not specified.";
// Says that no name of the information was given; kMsgInfoTypeNotSpecified in the group of actions
// is about its type.
inline constexpr char kMsgInfoNameNotSpecified[] = "Information name is not specified.";
inline constexpr char kMsgLoginComment[] = "사용자 이름, 암호를 입력하십시오.";

// The main window's documents, menu bar, toolbar and tool dialogs.
inline constexpr char kMsgNoDocumentName[] = "서류명이 지정되지 않았습니다.";
inline constexpr char kMsgNotThisProgramsDocument[] = "이 프로그램에서 사용하는 서류가 아닙니다.";
// The "&" marks the access key, which Windows underlines and combines with Alt. The letter stands
// in brackets because the Korean caption contains no Latin one. F, E, V, R and O differ, as keys
// on one menu bar must.
inline constexpr char kMsgMenuDocument[] = "서류(&F)";
inline constexpr char kMsgMenuEdit[] = "편집(&E)";
inline constexpr char kMsgMenuView[] = "보기(&V)";
inline constexpr char kMsgMenuRecord[] = "자료(&R)";
inline constexpr char kMsgMenuOther[] = "그밖에(&O)";
// Tool texts carry no "&" and no brackets, since a tooltip has no access key and would show the
// sign.
inline constexpr char kMsgToolPreview[] = "인쇄 미리보기";
inline constexpr char kMsgToolFind[] = "찾기";
inline constexpr char kMsgToolPrintSetup[] = "인쇄 설정";
inline constexpr char kMsgToolPrint[] = "인쇄";
inline constexpr char kMsgToolZoom[] = "크게 또는 작게 본다.";
// The next message quotes this caption, "앞화면", when it explains how to return to the document
// below. If the button is renamed, that sentence has to follow.
inline constexpr char kMsgToolBack[] = "앞화면";
// The end command while documents are open over others: they all go.
inline constexpr char kMsgEndWithDocumentsOver[] =
    "다른 서류 위에 열어 둔 서류가 있습니다.\n모든 서류를 닫고 프로그램을 마치겠습니까?\n(앞화면 단추나 Esc 키로 앞 서류로 돌아갈 수 있습니다.)";
// The match modes of the find and quick-select dialogs, in list order.
inline constexpr char kMsgFindModeWhole[] = "전체 내용 일치";
// For the value "서류 복사", the text "복사" is found by this mode but not by the start mode, "서류" is
// found by both, and the whole mode needs the full value.
inline constexpr char kMsgFindModePart[] = "일부 내용 일치";
inline constexpr char kMsgFindModeStart[] = "시작 부분 일치";
// The record range dialog.
inline constexpr char kMsgRangeNoBuffer[] = "No range or range buffer in DlgGetRange().";
// The first three texts of the dialog concern different faults: no range or buffer was handed
// over, the range handed over was invalid, or the user typed a start beyond the end.
inline constexpr char kMsgRangeInvalid[] = "Invalid range in DlgGetRange().";
inline constexpr char kMsgRangeStartAfterEnd[] = "Start value is greater than end value.";
// With a lower bound of 1 the sentence reads "Start value must be greater than or equal to 1." The
// bound itself is accepted, and the full stop is left to the caller.
inline constexpr char kMsgRangeStartTooSmallHead[] = "Start value must be greater than or equal to ";  // then the bound and "."
inline constexpr char kMsgRangeEndTooLargeHead[] = "End value must be less than or equal to ";  // then the bound and "."

// The file and folder dialogs: the filters ("|" between description and
// patterns), the document chooser's design button and the failures.
inline constexpr char kMsgFilterYb[] = "바탕서류 (*.YB)|*.yb";
// Inside one pair the patterns are separated by ";" and the pairs by "|". The visible separator is
// needed because a NUL inside the literal would end it early for code that reads it as a C string.
inline constexpr char kMsgFilterYbYbi[] = "바탕서류 (*.YB;*.YBI)|*.yb;*.ybi";
inline constexpr char kMsgFilterAll[] = "모든 서류 (*.*)|*.*";
inline constexpr char kMsgFilterYq[] = "Query서류 (*.YQ)|*.yq";
inline constexpr char kMsgFilterFd[] = "꾸민서류 (*.FD)|*.fd";
inline constexpr char kMsgFilterRd[] = "서식서류 (*.RD)|*.rd";
// Seven pairs: all picture kinds together, then BMP, GIF, JPG, PCX, TGA and TIF. A new kind has to
// be added in three places: the description of the first pair, its patterns, and a pair of its own
// at the end.
inline constexpr char kMsgFilterImages[] =
    "Image Files (*.bmp;*.gif;*.jpg;*.pcx;*.tga;*.tif)|*.bmp;*.gif;*.jpg;*.pcx;*.tga;*.tif|Bitmap File (*.BMP)|*.bmp|"
    "Gif File (*.GIF)|*.gif|Jpeg File (*.JPG)|*.jpg|PCX File (*.PCX)|*.pcx|Targa File (*.TGA)|*.tga|Tiff File (*.TIF)|*.tif";
// The formats stand in the order QOT, RTF, TXT, then all files. Code that tells the format from
// the number of the chosen filter depends on this order.
inline constexpr char kMsgFilterText[] =
    "Qo Text Format(*.QOT)|*.qot|Rich Text Format(*.RTF)|*.rtf|Text Format(*.TXT)|*.txt|All Files (*.*)|*.*";
// Unlike the other filters this one ends in "|". Split at the bars it gives twelve parts, which
// are six pairs, and then an empty thirteenth, so the splitting code must let an empty last part
// pass.
inline constexpr char kMsgFilterDocuments[] =
    "QO Files|*.yb;*.ybi;*.yq;*.fd;*.rd|바탕서류(*.YB;*.YBI)|*.yb;*.ybi|Query서류(*.YQ)|*.yq|꾸민서류(*.FD)|*.fd|"
    "서식서류(*.RD)|*.rd|Text File(*.QOT;*.RTF;*.TXT)|*.qot;*.rtf;*.txt|";
// The document chooser has one button to design a document and one to choose it; the file list is
// the same for both, so the captions alone tell the user what will happen.
inline constexpr char kMsgFileDesignButton[] = "꾸미기";
inline constexpr char kMsgFileChooseButton[] = "선택";
inline constexpr char kMsgOpenDialogFailed[] = "GetOpenFileName function failed.";
inline constexpr char kMsgSaveDialogFailed[] = "GetSaveFileName function failed.";

// The calculator: its title, the root sign of its button and expressions,
// and what an evaluation refuses.
inline constexpr char kMsgCalcTitle[] = "계산기";
// The same sign is the button's caption and a character of the expression, so the evaluation has
// to recognise exactly these bytes. In CP949 it takes two bytes, which matters to code that steps
// through an expression byte by byte.
inline constexpr char kMsgCalcRootSign[] = "√";
inline constexpr char kMsgCalcTooLarge[] = "결과값이 너무 큽니다.";
inline constexpr char kMsgCalcDivideByZero[] = "0으로 나눌 수 없습니다.";
// A zero base with a negative exponent is a division by zero in disguise: 0 to the power -1 is
// 1/0. It has its own text because the user sees no division sign in the expression.
inline constexpr char kMsgCalcZeroBase[] = "Can not calculate, if base is zero and exponent is less than zero.";
// The calculator's wording for a missing bracket, with two exclamation marks; the compiler's
// kMsgMissingCloseParenthesis ends in a full stop. A change to one leaves the other as it is.
inline constexpr char kMsgCalcMissingBracket[] = "')'가 빠졌습니다!!";
inline constexpr char kMsgCalcUnknown[] = "수식속에 계산할 수 없는 것이 있습니다!!";
inline constexpr char kMsgCalcStack[] = "error sp";
inline constexpr char kMsgCalcCannot[] = "Can not calculate!!";

// A format that is open cannot be deleted, because the open window still works with it; the user
// has to switch to another or close it first.
inline constexpr char kMsgDicDeleteOpen[] = "Can not delete the opened format.";

// Dialling a number.
inline constexpr char kMsgDialBadNumber[] = "전화 번호가 이상합니다.\n전화번호:";  // then the dial string
// Another call is being dialled, so waiting and trying again helps. With kMsgDialNoProgram, by
// contrast, the dialling program was not found and a new attempt changes nothing.
inline constexpr char kMsgDialBusy[] = "다른 곳에서 전화 걸기를 수행 중입니다.\n잠시후 다시 사용하십시오.";
inline constexpr char kMsgDialNoProgram[] = "전화 걸기 프로그램을 찾을 수 없습니다.";
// Begins with a colon that joins it to the error code before it, so neither a space nor a sign is
// needed between them.
inline constexpr char kMsgDialFailedTail[] = ":전화를 걸지 못했습니다.";  // after "Error x" and the code

// Copying records into another document.
inline constexpr char kMsgCopyDelimiterBlank[] = "빈칸";
// A blank as delimiter and the absence of a quote cannot be seen in a list, so words stand for
// them: "빈칸" for the blank and "없음" for none. The words must be turned back into the characters
// before they are used.
inline constexpr char kMsgCopyQuoteNone[] = "없음";
inline constexpr char kMsgCopySaveAsTitle[] = "Save As";
// No field was chosen for the copy, so there is nothing to write. This is a fault of the choice,
// unlike kMsgNoSameFields, where the two tables have no field in common.
inline constexpr char kMsgCopyNoFields[] = "항목을 선택하지 않았습니다.";
inline constexpr char kMsgCopyHelpTopic[] = "자료복사";
// The one item of the full-screen text's menu.
inline constexpr char kMsgFullTextClose[] = "Close";
// The text ends at its question mark, so the caller adds the line feed. kMsgFrameAskSave, the
// matching question about a design, already contains one; the wrong habit prints an empty line or
// runs the name into the question.
inline constexpr char kMsgWordAskSave[] = "바뀐 내용을 보관하시겠습니까?";  // then a line feed and the file name

// The settings, the configuration sheet and help.
inline constexpr char kMsgConfigSheetCaption[] = "환경 설정";
inline constexpr char kMsgConfigWorkDirTitle[] = "작업경로";
// The title of the dialog that looks for the postal-code document. Without that document a
// postal-code search can only answer with kMsgZipNoPostTable.
inline constexpr char kMsgConfigPostFileTitle[] = "우편번호 서류 찾기";
// The alias page's column titles.
inline constexpr char kMsgConfigAliasColumn[] = "Alias";
inline constexpr char kMsgConfigPathColumn[] = "경로";
// The three texts follow the steps of showing help: no document is set, the one that is set is not
// found, or it was found and could not be opened.
inline constexpr char kMsgHelpFileNotSet[] = "도움말 서류가 지정되어 있지 않습니다.";
inline constexpr char kMsgHelpFileMissing[] = "도움말 서류를 찾을 수 없습니다.";
inline constexpr char kMsgHelpCannotShow[] = "도움말 서류를 열 수 없습니다.";

// Views: their dictionary operations, record status and busy state.
inline constexpr char kMsgViewNoBaseTable[] = "This view does not have base table.";
// This text and the next end in a line feed, so that more detail can be put below them; shown
// alone, they carry an empty last line.
inline constexpr char kMsgViewDicPosition[] = "Dic position error.\n";
inline constexpr char kMsgViewKindNotSupported[] = "This function does not support the specified type.\n";
// The stored code does not match the program, possibly because an earlier version compiled it, and
// the remedy is to compile again. The first literal ends in the space between two words, since the
// compiler joins the literals without one.
inline constexpr char kMsgViewCompileAgainTail[] =
    "내부코드가 맞지 않습니다. 컴파일된 내용인 경우에는 지난 버전으로 컴파일된 것일 수도 있으므로 "
    "다시 컴파일하시기바랍니다.";
// The four refusals of a view (print, print set-up and unselect, with the missing base table
// above) describe what a kind of view cannot do, so trying again does not help. kMsgViewWorking
// describes a passing state.
inline constexpr char kMsgViewNoPrint[] = "This view does not support print.";
inline constexpr char kMsgViewNoPrintSetup[] = "This view does not support print setup.";
inline constexpr char kMsgViewNoUnselect[] = "This view does not support unselect.";
// An internal fault: the view was marked as occupied while it was writing its status, which the
// user did not cause and cannot resolve.
inline constexpr char kMsgViewOccupiedWhileWriting[] = "Internal error - Occupied status occurred during writing status.";
inline constexpr char kMsgViewWorking[] = "This view is working now.";
inline constexpr char kMsgNoActionBuffer[] = "No action buffer in getActionFromMenu().";

// Document frames: their windows, views and saving.
inline constexpr char kMsgFrameCannotCreate[] = "Window를 만들 수가 없습니다.";
// Already ends in a line feed, so the document's name can be appended at once and stands on its
// own line.
inline constexpr char kMsgFrameAskSave[] = "Design의 내용이 변경되었습니다. 보관하시겠습니까?\n";
inline constexpr char kMsgFrameSaveTitle[] = "보관할 서류";
inline constexpr char kMsgFrameNoView[] = "이 종류의 서류를 보여 줄 보기가 아직 없습니다.";
// A menu or dialog caption: save the design as a form of another base table. The next text is the
// same for reports, and kMsgChooseBaseTable is the title under which that other table is chosen.
inline constexpr char kMsgSaveFormOtherBase[] = "다른 바탕서류의 꾸민서류로";
inline constexpr char kMsgSaveReportOtherBase[] = "다른 바탕서류의 서식서류로";
inline constexpr char kMsgChooseBaseTable[] = "바탕서류 선택";

// Drawing and text.
inline constexpr char kMsgTextOutFailed[] = "Failure in TextOut function.";
inline constexpr char kMsgGetTextMetricsFailed[] = "Failure in GetTextMetrics().";

// Printing: printers, their measures, print jobs and the print set-up of
// forms.
inline constexpr char kMsgNoScreenDpi[] = "Can not get screen dpi.";
// The screen's dpi and the printer's dpi are asked of different devices, so the two texts tell
// which query failed. The page size and the paper size below are likewise separate measures.
inline constexpr char kMsgNoPrinterDpi[] = "Can not get the dpi of the printer.";
inline constexpr char kMsgNoPrinterPageSize[] = "Can not get the page size of the printer.";
inline constexpr char kMsgNoPrinterPaperSize[] = "Can not get the paper size of the printer.";
inline constexpr char kMsgNoPrinterDc[] = "Device context handle이 없습니다.";
// Names of functions serve as the task on the error display here and in kMsgTaskStartDoc: they say
// at which call the error arose, and the message beside them says what it was.
inline constexpr char kMsgTaskGetPrinterDc[] = "getPrinterDC().";
inline constexpr char kMsgNoPrinterDeviceHead[] = "Can not find the specified printer device : ";
inline constexpr char kMsgNoPrinterDriverHead[] = "Can not find the printer driver name of ";
inline constexpr char kMsgNoPrinterDriverTail[] = ".";
// The default printer in WIN.INI is one entry holding the device name, the driver and the port,
// separated by commas. The three texts say whether the whole entry, its name or its driver part
// was missing.
inline constexpr char kMsgNoProfileDevice[] = "Can not find printer device from WIN.INI file.";
inline constexpr char kMsgNoProfileDeviceName[] = "Can not find printer device name from WIN.INI file.";
inline constexpr char kMsgNoProfileDriverName[] = "Can not find printer driver name from WIN.INI file.";
// Encloses the printer's name to form "OpenPrinter (P) failed." The brackets are in the two
// pieces, so the name goes in bare.
inline constexpr char kMsgOpenPrinterHead[] = "OpenPrinter (";
inline constexpr char kMsgOpenPrinterTail[] = ") failed.";
inline constexpr char kMsgDocumentPropertiesFailed[] = "DocumentProperties() failed.";
inline constexpr char kMsgCreateDcFailed[] = "Device context not returned from CreateDC().";
// Without BitBlt the printer takes no pictures copied as bits, which is a property of the device
// and no passing failure.
inline constexpr char kMsgPrinterNoBitBlt[] = "This printer can not support BitBlt.";
inline constexpr char kMsgPrintDlgFailed[] = "PrintDlg() 실패.";
// Shown before the print dialog and tells what to do there: pick a printer from its list or choose
// "파일로 인쇄" to print into a PDF file. The quoted words must match the caption of that choice; the
// same words are in kMsgPrintToFileTitle.
inline constexpr char kMsgNoPrinterSetUp[] =
    "설정된 프린터가 없습니다.\n다음 인쇄 대화상자의 프린터 목록에서 프린터를 고르거나, "
    "\"파일로 인쇄\"를 골라 PDF 파일로 인쇄하십시오.";
// A print job runs StartDoc, then StartPage and EndPage for each page, then EndDoc. Each call has
// its own failure text, so the message shows how far the job had come.
inline constexpr char kMsgStartDocFailed[] = "Failed in StartDoc().";
inline constexpr char kMsgTaskStartDoc[] = "StartDoc()";
inline constexpr char kMsgEndDocFailed[] = "Failed in EndDoc().";
inline constexpr char kMsgStartPageFailed[] = "Failure in StartPage().";
inline constexpr char kMsgEndPageFailed[] = "Failure in EndPage().";
inline constexpr char kMsgPrintToFileTitle[] = "파일로 인쇄";
// Name, extension and filter of the file must agree on prn. The extension is written without a
// dot, as the save dialog of Windows expects its default extension.
inline constexpr char kMsgPrintToFileName[] = "*.prn";
inline constexpr char kMsgPrintToFileExtension[] = "prn";
inline constexpr char kMsgPrintToFileFilter[] = "프린터 파일(*.prn)|*.prn";
// For pages 3 to 7 the pieces give "3쪽부터 7쪽까지". The space at the end of this one separates it from
// the second number; kMsgPageTail is for a single page.
inline constexpr char kMsgPageRangeFromTail[] = "쪽부터 ";
inline constexpr char kMsgPageRangeToTail[] = "쪽까지";
inline constexpr char kMsgPageTail[] = "쪽";
inline constexpr char kMsgPrintMarginsTooLarge[] = "여백을 너무 크게 설정했습니다.";
// The figures that explain it are appended under the labels below, each starting a new line. For
// example, 3 records across of width 60 with gaps of 5 between them take 3 x 60 + 2 x 5 = 190, too
// much for a printable width of 180.
inline constexpr char kMsgPrintTooManyAcross[] = "가로매수가 너무 많습니다.";
inline constexpr char kMsgPrintableWidthLabel[] = "\n인쇄가능너비:";
inline constexpr char kMsgPrintAcrossLabel[] = "\n가로매수:";
inline constexpr char kMsgPrintRecordWidthLabel[] = "\n바탕너비:";
// The same check for the height: printable height, number down and record height have their own
// labels, while kMsgPrintGapLabel names the space between records in either direction.
inline constexpr char kMsgPrintTooManyDown[] = "세로매수가 너무 많습니다.";
inline constexpr char kMsgPrintableHeightLabel[] = "\n인쇄가능높이:";
inline constexpr char kMsgPrintDownLabel[] = "\n세로매수:";
inline constexpr char kMsgPrintRecordHeightLabel[] = "\n바탕높이:";
inline constexpr char kMsgPrintGapLabel[] = "\n사이여백:";

// Filling list and combo boxes.
inline constexpr char kMsgCbNullString[] = "Null string added to combo box.";
// Filling a box has three failures: the string is null, the box is out of space, or another error
// came back. The last two correspond to the separate results CB_ERRSPACE and CB_ERR of Windows,
// and the list box texts follow the same division.
inline constexpr char kMsgCbNoSpace[] = "Insufficient space is available in CbAddString().";
inline constexpr char kMsgCbError[] = "Error occured in CbAddString().";
inline constexpr char kMsgLbNullString[] = "Null string added to list box.";
inline constexpr char kMsgLbNoSpace[] = "Insufficient space is available in LbAddString().";
inline constexpr char kMsgLbError[] = "Error occured in LbAddString().";
// Inserting at a position has its own three texts beside those for adding, so the message shows
// which of the two functions failed.
inline constexpr char kMsgLbInsertNullString[] = "Null string inserted to list box.";
inline constexpr char kMsgLbInsertNoSpace[] = "Insufficient space is available int LbInsertString().";
inline constexpr char kMsgLbInsertError[] = "Error occured in LbInsertString().";

// The record navigator's buttons: their tooltips and status-bar comments.
inline constexpr char kMsgRecordFirst[] = "처음으로";
// "앞으로" here leads to the record in front, the previous one. The word can also be read as forward,
// so it must not be exchanged with kMsgRecordNext.
inline constexpr char kMsgRecordPrevious[] = "앞으로";
inline constexpr char kMsgRecordNext[] = "다음으로";
inline constexpr char kMsgRecordLast[] = "끝으로";
// Leads to a new, empty record and not to one that exists, unlike the four buttons before it,
// which move among the stored records.
inline constexpr char kMsgRecordNew[] = "자료 추가";

// Joins.
inline constexpr char kMsgTooManyItems[] = "항목의 갯수가 너무 많습니다.";
// The user is told that an index cannot be made; the file concerned is the one that holds the
// pairs of matching records of a join.
inline constexpr char kMsgCannotMakePairFile[] = "인덱스를 만들 수 없습니다.";
inline constexpr char kMsgProgressJoin[] = "합침";

// Form objects: the display names of the kinds.
inline constexpr char kMsgItemKindField[] = "항목";
// 상자 (box) recurs in several kinds: a plain box, 글상자 for a label, 그림상자 for a picture and 변수상자 for
// a variable. The kind is known by its code, and these names are for display alone.
inline constexpr char kMsgItemKindBox[] = "상자";
inline constexpr char kMsgItemKindLine[] = "선";
inline constexpr char kMsgItemKindLabel[] = "글상자";
inline constexpr char kMsgItemKindButton[] = "단추";
inline constexpr char kMsgItemKindChildTable[] = "딸린서류";
inline constexpr char kMsgItemKindImageBox[] = "그림상자";
inline constexpr char kMsgItemKindVar[] = "변수상자";
// A base table. It shares its first half with "바탕", the form's background, further down, and the
// two are easily confused when the list is edited.
inline constexpr char kMsgItemKindBaseTable[] = "바탕서류";
inline constexpr char kMsgItemKindBarcode[] = "바코드";
inline constexpr char kMsgItemKindCalendar[] = "달력";
inline constexpr char kMsgItemKindMedia[] = "멀티미디어";
inline constexpr char kMsgItemKindBackground[] = "바탕";

// Running forms.
inline constexpr char kMsgFormFieldUnknownTail[] = "' 항목은 사용하지 않는 것입니다.";  // after "'" and the name
// Without a base table a form has no fields to show, so objects of the field kind cannot be used
// in it; other kinds are not mentioned.
inline constexpr char kMsgFormNoBaseTable[] = "This form does not have base table.\nField type objects can not be used.";
// Warns that information may be lost: the table object could not be made, so a form saved in this
// state may lack what belonged to it.
inline constexpr char kMsgFormNoTableObject[] = "This file might lose some information. Can not make a table object.";
inline constexpr char kMsgFormNoCalendar[] = "Can not create calendar object.";
inline constexpr char kMsgFormObjectNameMissing[] = "Object name is not specified.";
inline constexpr char kMsgFormObjectNotFoundTail[] = "' 이름을 가진 Object를 찾을 수 없습니다.";  // after "'" and the name

// Form documents.
inline constexpr char kMsgFormHeaderDamaged[] = "머리 정보를 읽을 수 없습니다. 서류가 외부의 영향으로 손상된 것 같습니다.";
// The texts for damaged forms name the part that could not be read: the header here, the objects
// in kMsgFormObjectsDamaged, and the lists of procedures and conditions in kMsgFormListsDamaged.
// The part shows how much of the document was still readable.
inline constexpr char kMsgNotFormDocument[] = "꾸민서류가 아닙니다.";
inline constexpr char kMsgFormVersionTooHigh[] = "Version이 높습니다.";
inline constexpr char kMsgFormObjectsDamaged[] =
    "Object 정보를 읽을 수 없습니다. 서류가 외부의 영향으로 손상된 것 같습니다.";
inline constexpr char kMsgFormListsDamaged[] =
    "꾸민서류내의 대입문, 조건문 등의 정보를 읽을 수 없습니다. 서류가 외부의 영향으로 손상된 것 같습니다.";
inline constexpr char kMsgFormMenuInvalidHead[] = "Canceled to read the information of menu '";
// With a menu M the line reads "Canceled to read the information of menu 'M' because of invalid
// data." Naming the menu shows that the fault lies in that one item and not in the whole form.
inline constexpr char kMsgFormMenuInvalidTail[] = "' because of invalid data.";
// Form events and actions.
inline constexpr char kMsgNoFormActionPointer[] = "No action pointer in run_action().";
inline constexpr char kMsgFormActionUnusableTail[] = "꾸민서류에서 사용할 수 없는 기능입니다.";  // after name and " : "
inline constexpr char kMsgNoFormMenuName[] = "No Menu Name.";
// The object was found but is of the wrong kind for the call, here neither a list nor a combo;
// kMsgNotTableObject is the same for tables. kMsgFormObjectNotFoundTail is for a name that leads
// to no object.
inline constexpr char kMsgNotListOrCombo[] = "Specified object is not a list or combo type.";
inline constexpr char kMsgNotTableObject[] = "Specified object is not a table type.";
inline constexpr char kMsgFormUpdateNotAllowed[] = "Update is not allowed.";
inline constexpr char kMsgFormObjectNotSpecified[] = "Object not specified.";
// The pieces say that the object exists and cannot be reached, and the name goes between them
// without quotes of its own.
inline constexpr char kMsgFormObjectNotAccessibleHead[] = "Specified object '";
inline constexpr char kMsgFormObjectNotAccessibleTail[] = "' is not accessable.";
inline constexpr char kMsgFormFocusNotField[] = "현재 Object는 항목이 아닙니다.";
inline constexpr char kMsgFormCopyToTitle[] = "Copy To";
// The item menu of a form's objects.
inline constexpr char kMsgItemMenuUndo[] = "실행취소(&U)";
// The letters after "&" are the access keys of the item menu: U, C, T, P, D, A, and later O and E.
// They differ from one another, since a repeated letter would make the menu jump between items
// instead of running one.
inline constexpr char kMsgItemMenuCopy[] = "베껴두기(&C)";
inline constexpr char kMsgItemMenuCut[] = "오려두기(&T)";
inline constexpr char kMsgItemMenuPaste[] = "붙여넣기(&P)";
inline constexpr char kMsgItemMenuDelete[] = "삭제(&D)";
inline constexpr char kMsgItemMenuSelectAll[] = "모두선택(&A)";
// Deleting and undeleting the current record (or the marked rows of a
// grid) from the item menus of forms and grids.
inline constexpr char kMsgRecordMenuDelete[] = "레코드 삭제\tCtrl+Del";
// The tab separates the caption from the shortcut, which a Windows menu sets at its right edge.
// The text only displays the keys; pressing them works through separate code, so both have to be
// changed together.
inline constexpr char kMsgRecordMenuUndelete[] = "레코드 복구\tShift+Ctrl+Del";
// The grid control's row items of its cell menu.
inline constexpr char kMsgCellInsertRow[] = "줄 삽입";
// Removes a row of the grid control and is distinct from kMsgRecordMenuDelete, which deletes a
// record.
inline constexpr char kMsgCellDeleteRow[] = "줄 삭제";
// Has no access key, while the grid's own kMsgGridMenuPlay uses P. In the item menu P already
// belongs to paste.
inline constexpr char kMsgItemMenuPlay[] = "재생";
inline constexpr char kMsgItemMenuOpen[] = "열기(&O)";
// Two dots at the end of a caption mark a command that asks for more before it acts. Here the
// question comes in a dialog whose title, without the dots, is the next text.
inline constexpr char kMsgItemMenuFindName[] = "서류명 찾기..";
inline constexpr char kMsgItemMenuFindNameTitle[] = "서류 찾기";
inline constexpr char kMsgItemMenuEditor[] = "편집창(&E)";

// The grid view and its column layouts.
inline constexpr char kMsgNoTableInfo[] = "No table info.";
inline constexpr char kMsgTableWindowCannotCreate[] = "Table window can not be created.";
inline constexpr char kMsgTaskExecuteQuery[] = "Execute Query";
inline constexpr char kMsgInvalidFid[] = "Invalid fid number.";
inline constexpr char kMsgNoFidStructure[] = "No fid structure.";
// One less than the 4096 fields allowed by kMsgTooManyFields. A table with the full number of
// fields can therefore exist while a layout that shows all of them as columns cannot be stored.
inline constexpr char kMsgFidTooManyColumns[] = "A layout of more than 4095 columns can not be stored.";
// The grid's action runner.
inline constexpr char kMsgGridActionUnusableTail[] = "바탕서류에서 사용할 수 없는 기능입니다.";  // after name and " : "
inline constexpr char kMsgMacroNotInTable[] = "Specified macro is not included in the table.";
// The grid's columns, rows and popup menus.
inline constexpr char kMsgOneColumnMustShow[] = "보이는 항목이 1개 이상 있어야 합니다.";
// "<chosen>개가 선택되었으나 <shown>개의 항목만 볼 수 있습니다."
inline constexpr char kMsgColumnsChosenTail[] = "개가 선택되었으나 ";
// Closes the sentence begun by kMsgColumnsChosenTail: with 12 chosen and 10 shown it reads "12개가
// 선택되었으나 10개의 항목만 볼 수 있습니다." The chosen number comes first.
inline constexpr char kMsgColumnsSeenTail[] = "개의 항목만 볼 수 있습니다.";
// Follows a count: 2 gives "2개의 레코드는 삭제할 수 없습니다." It reports the records left over, so others of
// the same marked group may well have been deleted. The next text does this for restoring.
inline constexpr char kMsgRecordsCannotDelete[] = "개의 레코드는 삭제할 수 없습니다.";
inline constexpr char kMsgRecordsCannotUndelete[] = "개의 레코드는 복구할 수 없습니다.";
// Puts the columns back into their original places. kMsgGridMenuStoredOrder does the same for the
// rows, so the two commands undo different things.
inline constexpr char kMsgGridMenuColumnOrder[] = "항목원래위치로";
inline constexpr char kMsgGridMenuShowColumns[] = "항목보기..";
inline constexpr char kMsgGridMenuHideColumns[] = "항목숨기기";
// The digits picture the direction: "재배열123" sorts upwards and "재배열321" downwards. Swapping the
// two texts would turn both commands round without any error.
inline constexpr char kMsgGridMenuSortUp[] = "재배열123";
inline constexpr char kMsgGridMenuSortDown[] = "재배열321";
inline constexpr char kMsgGridMenuShuffle[] = "섞기";
inline constexpr char kMsgGridMenuStoredOrder[] = "원래 순서로";
inline constexpr char kMsgGridMenuQuickSelect[] = "빠른 모으기";
// Releases a selection made by kMsgGridMenuQuickSelect or by another way of collecting, so that
// all records show again.
inline constexpr char kMsgGridMenuUnselect[] = "풀기";
inline constexpr char kMsgGridMenuPanel[] = "아래창 열기";
inline constexpr char kMsgGridMenuPlay[] = "재생(&P)";
// These words are quoted in kMsgRestoreWithEditMenu as the command that brings the original record
// back; the two texts have to stay equal.
inline constexpr char kMsgGridMenuUndoRecord[] = "원래 자료로";
inline constexpr char kMsgNoFieldArray[] = "No field array.";
inline constexpr char kMsgNoValidField[] = "No valid field.";
// Reports success, that the document was made, although it stands among texts that mostly report
// faults.
inline constexpr char kMsgGridExportMade[] = "지정한 서류를 만들었습니다.";
// The preview of the grid refuses to release a selection. kMsgViewNoUnselect says the same of a
// view in general.
inline constexpr char kMsgGridPreviewNoUnselect[] = "Preview does not support unselect.";
// Print list formats of the grid.
inline constexpr char kMsgPrintListTitle[] = "제목";
inline constexpr char kMsgPrintListSubTitle[] = "부제목";
inline constexpr char kMsgPrintFormatCaption[] = "바탕서류 인쇄서식";
// Asks about a print format that is new and has not been kept yet. If the answer leads to saving,
// a name is required, or kMsgPrintFormatNoName follows.
inline constexpr char kMsgPrintFormatAskSaveNew[] = "새 인쇄 서식을 보관하시겠습니까?";
inline constexpr char kMsgPrintFormatNoName[] = "인쇄 이름이 지정되지 않았습니다.";
// Concerns one stored print format and not the table that contains it, although the wording speaks
// of a document damaged from outside.
inline constexpr char kMsgPrintFormatDamaged[] =
    "인쇄 서식을 읽을 수 없습니다. 서류가 외부의 영향으로 손상된 것 같습니다.";
inline constexpr char kMsgTaskLoadPrintList[] = "loadPrintList().";
// Labels of printed lists.
inline constexpr char kMsgListTotalLabel[] = "총계";
// "계" is the sum of a part and "총계" the grand total over all; the two labels can stand on the same
// printed list.
inline constexpr char kMsgListSumLabel[] = "계";
// Both count labels end in a space for the number: "자료수: 25" counts the records of a page, and
// "총자료수: 100" all the records of the list.
inline constexpr char kMsgListPageCount[] = "자료수: ";
inline constexpr char kMsgListTotalCount[] = "총자료수: ";
// The list preview's layout window: the comments of its guide lines and
// areas, and its menu.
inline constexpr char kMsgLayoutTopMargin[] = "Top margin";
// The texts up to the width of a field belong to guide lines that can be dragged, and so name a
// measure. Those ending in "Area" belong to the surfaces between the lines.
inline constexpr char kMsgLayoutBottomMargin[] = "Bottom margin";
inline constexpr char kMsgLayoutTitleHeight[] = "Height of title";
inline constexpr char kMsgLayoutSubTitleHeight[] = "Height of subtitle";
inline constexpr char kMsgLayoutTableBottom[] = "Bottom of table";
inline constexpr char kMsgLayoutFieldNameHeight[] = "Height of field name";
inline constexpr char kMsgLayoutRecordHeight[] = "Height of record";
inline constexpr char kMsgLayoutLeftMargin[] = "Left margin";
inline constexpr char kMsgLayoutRightMargin[] = "Right margin";
inline constexpr char kMsgLayoutFieldWidth[] = "Width of field";
inline constexpr char kMsgLayoutTitleArea[] = "Title Area";
inline constexpr char kMsgLayoutSubTitleArea[] = "Sub Title Area";
inline constexpr char kMsgLayoutFieldNameArea[] = "Field Name Area";
inline constexpr char kMsgLayoutFooterArea[] = "Footer Area";
inline constexpr char kMsgLayoutFieldArea[] = "Field Area";
inline constexpr char kMsgLayoutMenuText[] = "글..";
// Captions with two dots lead to a dialog, as for the font and the background colour. Position and
// alignment have none; they are words for settings whose values, left, right and centre, stand
// further down.
inline constexpr char kMsgLayoutMenuFont[] = "글꼴..";
inline constexpr char kMsgLayoutMenuBkColor[] = "배경색..";
inline constexpr char kMsgLayoutMenuPosition[] = "위치";
inline constexpr char kMsgLayoutMenuAlign[] = "정렬";
inline constexpr char kMsgLayoutMenuLeft[] = "왼쪽";
inline constexpr char kMsgLayoutMenuRight[] = "오른쪽";
inline constexpr char kMsgLayoutMenuCentre[] = "가운데";
// The sum over a page. The next text gives the sum of a group, where the level's number comes
// first: 2 gives "2차 분류 계".
inline constexpr char kMsgLayoutMenuPageSum[] = "쪽 합계";
// Follows the group level's number.
inline constexpr char kMsgLayoutMenuGroupSum[] = "차 분류 계";
inline constexpr char kMsgLayoutMenuFields[] = "항목 지정..";
inline constexpr char kMsgLayoutMenuPrintSetup[] = "인쇄설정..";
inline constexpr char kMsgLayoutMenuBaseFont[] = "기본 글꼴..";
inline constexpr char kMsgLayoutMenuZoom[] = "확대/축소";
// The word "Grid" here means the guide lines of the layout window and not the grid in which a
// table is shown.
inline constexpr char kMsgLayoutMenuGuides[] = "Grid 표시";
inline constexpr char kMsgLayoutMenuPrint[] = "인쇄..";
inline constexpr char kMsgLayoutMenuOtherFormat[] = "다른 인쇄 서식..";
// Imports of other programs' files into new tables.
inline constexpr char kMsgImportProgressTitle[] = "다른 형식의 서류에서";
// Differs from the progress title above only by the two dots at its end. One is the title of a
// window and the other the task on the error display.
inline constexpr char kMsgImportTask[] = "다른 형식의 서류에서..";
inline constexpr char kMsgImportVersionWrong[] = "Version number is wrong.";
inline constexpr char kMsgImportBadFieldType[] = "Bad field type.";
inline constexpr char kMsgImportNoHeaderLines[] = "Can not read header lines of data.";
// Field names taken from a foreign file pass the same kinds of test as names typed by a user:
// length, fitness as a name, and repetition, each with its text.
inline constexpr char kMsgImportNameTooLong[] = "항목명이 너무 깁니다.";
inline constexpr char kMsgImportNameUnfit[] = "항목명으로 적당하지 않습니다.";
inline constexpr char kMsgImportNameTaken[] = "이미 항목명으로 사용되었습니다.";
// Follows "'" and the name.
inline constexpr char kMsgImportNotTypeNameTail[] = "'은 형식의 이름이 아닙니다.";
// The name is that of a real type, but one that cannot be used for this import;
// kMsgImportNotTypeNameTail is for a word that is no type at all. Both need the opening quote from
// the caller.
inline constexpr char kMsgImportTypeUnusableTail[] = "' 형식은 쓸 수 없습니다.";
// One sentence for both directions of a mismatch. With 5 field names, 4 types leave a field
// without one, and 6 types are more than there are names; only 5 fit.
inline constexpr char kMsgImportTypeCount[] =
    "일부 항목의 형식이 지정되지 않았거나, 항목명보다 형식이 더 많이 지정되어 있습니다.";
// A position that is written wrongly and one that is missing are separate faults, here and in the
// next text. The lengths are divided in the same way by kMsgImportBadLength and
// kMsgImportMissingLengths.
inline constexpr char kMsgImportBadPosition[] = "항목의 위치값이 잘못 쓰였습니다.";
inline constexpr char kMsgImportMissingPositions[] = "일부 항목의 위치이 지정되지 않았습니다.";
inline constexpr char kMsgImportBadLength[] = "항목 길이가 잘못 쓰였습니다.";
// The length is well written but larger than a field can be, unlike kMsgImportBadLength, where the
// figure itself cannot be understood.
inline constexpr char kMsgImportLengthTooLong[] = "Data size is too long to make a field.";
inline constexpr char kMsgImportBadDecimals[] = "항목의 표시가 잘못 쓰였습니다.";
inline constexpr char kMsgImportMissingLengths[] = "일부 항목의 길이가 지정되지 않았습니다.";
// The document could be opened but holds no data, so no table is made from it.
inline constexpr char kMsgImportNoData[] = "지정 서류에 자료가 없습니다.";
// Each followed by the file's name.
inline constexpr char kMsgImportSheetFileMissing[] = "The specified file does not exist.\r\n";
// The carriage return and line feed at the end put the file's name on a line of its own below the
// sentence.
inline constexpr char kMsgImportSheetNoColumns[] = "The specified file does not have columns.\r\n";
// The report after records were copied into a table; each head is followed
// by its number.
inline constexpr char kMsgRecordsCopiedHead[] = "복사된 레코드:";
// The heads end in a colon and the number follows directly, as in "복사하지 못한 레코드:7". The three heads
// after this one give reasons: a repeated key, no parent record to link to, and a condition that
// is not met.
inline constexpr char kMsgRecordsNotCopiedHead[] = "복사하지 못한 레코드:";
inline constexpr char kMsgRecordsDuplicateKeyHead[] = "기본항목이 중복되는 레코드:";
inline constexpr char kMsgRecordsNoParentHead[] = "연결할 수 없는 레코드:";
inline constexpr char kMsgRecordsFailedConditionHead[] = "조건에 맞지 않는 레코드:";
// Source and destination are the same table, so copying is refused; the text merely says that it
// is its own document.
inline constexpr char kMsgCopyOntoOwnTable[] = "자기 서류입니다.";

// The lists of forms: lookup lists, list filling and the field transfer of
// the old combo.
inline constexpr char kMsgInvalidFieldNameHead[] = "Invalid field name:";
// Destination names are reported apart from field names, so that the user knows which side of a
// transfer to correct. The name follows the colon without a space.
inline constexpr char kMsgInvalidDestinationHead[] = "Invalid destination name:";
inline constexpr char kMsgNoSourceFields[] = "No source fields specified.";
// Source and destination fields are paired by position, so their numbers must be equal: 3 sources
// with 2 destinations leave one value without a place. Types are compared pair by pair in the next
// text.
inline constexpr char kMsgTransferCountMismatch[] = "가져올 항목의 수와 받을 항목의 수가 다릅니다.";
inline constexpr char kMsgTransferTypeMismatch[] = "가져올 항목의 형식이 받을 항목의 형식과 다릅니다.";
// Starts with a space because a bare type name precedes it, like kMsgNoMinimumOfTypeTail. It
// refuses the type as such and not a difference between two types.
inline constexpr char kMsgTransferTypeRefusedTail[] = " 형식은 사용할 수 없습니다.";

// The names of the colours of the colour list, in its order, and its last
// entry, another colour.
inline constexpr char kMsgColorBlack[] = "검정";
// Sixteen names run from black to white in the order of the colour list. A name put in or moved
// must go with its colour, or the list would show one colour and set another.
inline constexpr char kMsgColorNavy[] = "감청";
inline constexpr char kMsgColorGreen[] = "초록";
inline constexpr char kMsgColorTeal[] = "쥐빛남색";
inline constexpr char kMsgColorMaroon[] = "적갈색";
inline constexpr char kMsgColorPurple[] = "보라";
inline constexpr char kMsgColorOlive[] = "아마색";
// The two greys are named by brightness: "밝은 회색" (light grey) is silver and "어두운 회색" (dark grey)
// is grey.
inline constexpr char kMsgColorSilver[] = "밝은 회색";
inline constexpr char kMsgColorGrey[] = "어두운 회색";
inline constexpr char kMsgColorBlue[] = "파랑";
inline constexpr char kMsgColorLime[] = "연두";
inline constexpr char kMsgColorAqua[] = "하늘색";
inline constexpr char kMsgColorRed[] = "빨강";
inline constexpr char kMsgColorFuchsia[] = "밝은 보라";
inline constexpr char kMsgColorYellow[] = "노랑";
inline constexpr char kMsgColorWhite[] = "흰색";
// Not a colour but the way to one outside the list, so it has to stay last and has no colour value
// of its own; its two dots announce a further choice.
inline constexpr char kMsgColorOther[] = "기타..";

// Object operations of forms.
inline constexpr char kMsgNotPictureBoxTail[] = "'는 그림상자가 아닙니다.";  // after "'" and the name
// Shows the object's name, whereas kMsgReportNotPictureBox says the same without one.
inline constexpr char kMsgSetCheckMeaningless[] = "The 'setCheck' function has no meaning for the specified object.";
// The same document open twice means two copies of its contents. If copy A is changed and closed
// and copy B is closed later, B writes the older contents over A's changes. Hence the advice at
// the end: close the copy without changes first.
inline constexpr char kMsgDoubleOpenWarning[] =
    "이 서류는 이중으로 꺼내어져 있습니다. 이중으로 꺼낸 서류에서 수정을 하면 나중에 닫히는 서류의 내용이 이전의 "
    "내용을 덮어쓰게 되고 앞에서 수정한 내용을 잃어버리게 됩니다.\n수정하지 않은 서류를 먼저 닫으십시오.";

// English texts of the core: memory, files, values and the common dialogs' extended errors.
inline constexpr char kMsgBufferNameIsNotSpecified[] = "Buffer name is not specified.";
// Leaves its quote open: the buffer's name and the closing quote with the rest of the sentence
// come from the caller. kMsgSpecifiedProcedureHead is built in the same way.
inline constexpr char kMsgSpecifiedBufferHead[] = "Specified buffer '";
// From here to the colour dialog's text each name follows an error constant of the Windows common
// dialogs, as CommDlgExtendedError returns them, CDERR_STRUCTSIZE in this case. CDERR errors can
// come from each of the dialogs; the other prefixes belong to one dialog.
inline constexpr char kMsgDialogErrorCderrStructsize[] =
    "The lStructSize member of the initialization structure for the corresponding common dialog box is "
    "invalid.";
inline constexpr char kMsgDialogErrorCderrInitialization[] =
    "The common dialog box function failed during initialization. This error often occurs when "
    "sufficient memory is not available.";
// Asking for a custom template takes two things, the template and the instance that contains it.
// This text is for the missing template and the next for the missing instance.
inline constexpr char kMsgDialogErrorCderrNotemplate[] =
    "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
    "corresponding common dialog box, but you failed to provide a corresponding template.";
inline constexpr char kMsgDialogErrorCderrNohinstance[] =
    "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
    "corresponding common dialog box, but you failed to provide a corresponding instance handle.";
inline constexpr char kMsgDialogErrorCderrLoadstrfailure[] =
    "The common dialog box function failed to load a specified string.";
// Finding, loading and locking are the three steps by which Windows reaches a resource, so this
// text and the two below show at which step it was lost.
inline constexpr char kMsgDialogErrorCderrFindresfailure[] =
    "The common dialog box function failed to find a specified resource.";
inline constexpr char kMsgDialogErrorCderrLoadresfailure[] =
    "The common dialog box function failed to load a specified resource.";
inline constexpr char kMsgDialogErrorCderrLockresfailure[] =
    "The common dialog box function failed to lock a specified resource.";
// Memory is first allocated and then locked to get an address; the two failures have separate
// texts because the second can occur although the first step succeeded.
inline constexpr char kMsgDialogErrorCderrMemallocfailure[] =
    "The common dialog box function was unable to allocate memory for internal structures.";
inline constexpr char kMsgDialogErrorCderrMemlockfailure[] =
    "The common dialog box function was unable to lock the memory associated with a handle.";
inline constexpr char kMsgDialogErrorCderrNohook[] =
    "The ENABLEHOOK flag was set in the Flags member of the initialization structure for the "
    "corresponding common dialog box, but you failed to provide a pointer to a corresponding hook "
    "procedure.";
inline constexpr char kMsgDialogErrorCderrRegistermsgfail[] =
    "The RegisterWindowMessage function returned an error code when it was called by the common dialog "
    "box function.";
inline constexpr char kMsgDialogErrorCderrDialogfailure[] =
    "The dialog box could not be created. The common dialog box function's call to the DialogBox "
    "function failed. For example, this error occurs if the common dialog box call specifies an invalid "
    "window handle.";
// Stands for the base value of the print dialog's error codes and names the group instead of a
// fault. The font, file name, find and colour groups have such a text as well.
inline constexpr char kMsgDialogErrorPderrPrintercodes[] = "Error codes for the Print common dialog box.";
inline constexpr char kMsgDialogErrorPderrSetupfailure[] =
    "The PrintDlg function failed to load the required resources.";
inline constexpr char kMsgDialogErrorPderrParsefailure[] =
    "The PrintDlg function failed to parse the strings in the [devices] section of the WIN.INI file.";
// When the defaults are requested, the dialog function creates both handles itself, so the caller
// must pass them as NULL; a handle left from an earlier call leads here.
inline constexpr char kMsgDialogErrorPderrRetdeffailure[] =
    "The PD_RETURNDEFAULT flag was specified in the Flags member of the PRINTDLG structure, but the "
    "hDevMode or hDevNames member was not NULL.";
inline constexpr char kMsgDialogErrorPderrLoaddrvfailure[] =
    "The PrintDlg function failed to load the device driver for the specified printer.";
inline constexpr char kMsgDialogErrorPderrGetdevmodefail[] =
    "The printer driver failed to initialize a DEVMODE structure.";
inline constexpr char kMsgDialogErrorPderrInitfailure[] =
    "The PrintDlg function failed during initialization, and there is no more specific extended error "
    "code to describe the failure.";
// No driver at all and no default among the printers are different states. The first needs an
// installation, the second merely a choice.
inline constexpr char kMsgDialogErrorPderrNodevices[] = "No printer drivers were found.";
inline constexpr char kMsgDialogErrorPderrNodefaultprn[] = "A default printer does not exist.";
// Two structures describe the printer, one by its settings and one by its names. They have to be
// replaced together, since a new one beside an old one gives this error.
inline constexpr char kMsgDialogErrorPderrDndmmismatch[] =
    "The data in the DEVMODE and DEVNAMES structures describes two different printers.";
inline constexpr char kMsgDialogErrorPderrCreateicfailure[] =
    "The PrintDlg function failed when it attempted to create an information context.";
inline constexpr char kMsgDialogErrorPderrPrinternotfound[] =
    "The [devices] section of the WIN.INI file did not contain an entry for the requested printer.";
inline constexpr char kMsgDialogErrorPderrDefaultdifferent[] =
    "The printer described by the other structure members did not match the current default printer.";
inline constexpr char kMsgDialogErrorCferrChoosefontcodes[] = "Error codes for the Font common dialog box.";
inline constexpr char kMsgDialogErrorCferrNofonts[] = "No fonts exist.";
// The limits contradict each other: a smallest size of 12 with a largest of 8 leaves no size to
// choose.
inline constexpr char kMsgDialogErrorCferrMaxlessthanmin[] =
    "The size specified in the nSizeMax member of the CHOOSEFONT structure is less than the size "
    "specified in the nSizeMin member.";
inline constexpr char kMsgDialogErrorFnerrFilenamecodes[] = "Error codes for the Open and Save As common dialog boxes.";
inline constexpr char kMsgDialogErrorFnerrSubclassfailure[] =
    "An attempt to subclass a list box failed because sufficient memory was not available.";
inline constexpr char kMsgDialogErrorFnerrInvalidfilename[] = "A file name is invalid.";
// The user's choice was valid, but the caller's buffer cannot hold it, so the cure is a larger
// buffer and not another file name.
inline constexpr char kMsgDialogErrorFnerrBuffertoosmall[] =
    "The buffer pointed to by the lpstrFile member of the OPENFILENAME structure is too small for the "
    "file name specified by the user.";
inline constexpr char kMsgDialogErrorFrerrFindreplacecodes[] =
    "Error codes for the Find and Replace common dialog boxes.";
inline constexpr char kMsgDialogErrorFrerrBufferlengthzero[] =
    "A member of the FINDREPLACE structure points to an invalid buffer.";
inline constexpr char kMsgDialogErrorCcerrChoosecolorcodes[] = "Error codes for the Color common dialog box.";
inline constexpr char kMsgNoMemory[] = "No memory";
inline constexpr char kMsgFileIsNotSpecified[] = "File is not specified.";
// The copy was made, but its size differs from that of the original, so it cannot be taken as
// complete.
inline constexpr char kMsgSizeOfNewFileIsDifferentToTheOriginal[] = "Size of new file is different to the original.";
// This text and the next state a precondition of the two path functions: the caller must hand over
// a buffer for the result.
inline constexpr char kMsgNOBufferForDestinationInQoMakeFullName[] = "NO buffer for destination in qoMakeFullName().";
inline constexpr char kMsgNOBufferForDestinationInQoSplitPath[] = "NO buffer for destination in qoSplitPath().";
// The question about the free space itself failed, so nothing is known about the disk.
// kMsgInsufficientDiskSpace is the case where the answer came and was too small.
inline constexpr char kMsgFailureInGetDiskFreeSpace[] = "Failure in GetDiskFreeSpace().";
inline constexpr char kMsgInsufficientDiskSpace[] = "Insufficient Disk Space.";
inline constexpr char kMsgNoPathInformationForCreatingDirectory[] = "No path information for creating directory";
inline constexpr char kMsgCanNotCreateANewFolder[] = "Can not create a new folder.";
// Calling into a library goes in two steps, first the handle of the module and then the address of
// the function; the text shows which of them gave NULL.
inline constexpr char kMsgGetModuleHandleReturnedNULL[] = "GetModuleHandle() returned NULL.";
inline constexpr char kMsgGetProcAddressReturnedNULL[] = "GetProcAddress() returned NULL.";
// The command was refused before it was run. If it was run and Windows reported a failure,
// kMsgFailureInShellExecute is the text.
inline constexpr char kMsgCommandIsInvalidInQoShellExec[] = "Command is invalid in qoShellExec()";
inline constexpr char kMsgFailureInShellExecute[] = "Failure in ShellExecute.";
inline constexpr char kMsgNoBufferDesignate[] = "No buffer designate!!";
inline constexpr char kMsgInvalidDataTypeInGetValueFromStr[] = "Invalid data type in getValueFromStr().";
inline constexpr char kMsgInvalidType[] = "Invalid type.";

// English texts of the storage engine's own faults, states and progress.
inline constexpr char kMsgNoDataFound[] = "No data found.";
inline constexpr char kMsgTheSpecifiedTypeIsNotSupported[] = "The specified type is not supported.";
// Task names such as this one are names of functions and not sentences; on the error display they
// say where the fault arose.
inline constexpr char kMsgTaskDicSetCompiled[] = "dicSetCompiled";
inline constexpr char kMsgInvalidFileType[] = "Invalid file type.";
inline constexpr char kMsgNoDataInBdnNewData[] = "No data in BdnNewData().";
inline constexpr char kMsgTaskBdNewData[] = "BdNewData";
// The texts of this block name the function that noticed the fault. A missing name and a deleted
// block are separate, since in the first case the caller made a mistake and in the second the data
// is gone.
inline constexpr char kMsgNoNameInBdnGetDataSize[] = "No name in BdnGetDataSize().";
inline constexpr char kMsgBlockIsDeletedInBdnGetDataSize[] = "Block is deleted in BdnGetDataSize().";
inline constexpr char kMsgNoNameInDicGetOffset[] = "No name in dicGetOffset().";
inline constexpr char kMsgNoInfoDataInDicGetOffset[] = "No info data in dicGetOffset().";
inline constexpr char kMsgBlockIsDeletedInBdReadData[] = "Block is deleted in BdReadData().";
inline constexpr char kMsgNullPointerError[] = "Null pointer error";
inline constexpr char kMsgCreatingIndex[] = "Creating index...";
inline constexpr char kMsgCanNotOpenAnIndexFileOfThisTable[] = "Can not open an index file of this table.";
// The index refuses an entry it already holds. This is the storage engine's own text; the user's
// wording for a repeated key is kMsgDuplicatePrimaryKey.
inline constexpr char kMsgSameDataIsAlreadyExistingInIndexFile[] = "Same data is already existing in index file.";
// The logical index holds the order and selection of records over the stored ones. Each function
// that needs it has its own text ending in its name, so the message alone leads to the place; a
// new function of this kind should get its own and not borrow one.
inline constexpr char kMsgNoLogicalIndexInSiSetPno[] = "No logical index in siSetPno().";
inline constexpr char kMsgCanNotCreateLogicalTable[] = "Can not create logical table.";
inline constexpr char kMsgNoLogicalIndexInSiPno[] = "No logical index in siPno().";
inline constexpr char kMsgNoLogicalIndexInSiRno[] = "No logical index in siRno().";
inline constexpr char kMsgNoLogicalIndexInSiInsert[] = "No logical index in siInsert().";
inline constexpr char kMsgNoLogicalIndexInSiEmpty[] = "No logical index in siEmpty().";
inline constexpr char kMsgNoLogicalIndexInShuffle[] = "No logical index in _Shuffle().";
inline constexpr char kMsgNoLogicalIndexInInvert[] = "No logical index in _Invert().";
inline constexpr char kMsgNoLogicalIndexInReorderWithSI[] = "No logical index in reorderWithSI().";
inline constexpr char kMsgTaskReorderWithSI[] = "reorderWithSI().";
// Titles of progress windows end in dots here, as in "Writing..." and "Creating index...", and so
// cannot be mistaken for messages that report an end.
inline constexpr char kMsgRearrangeData[] = "Rearrange data...";
inline constexpr char kMsgFileHandleErrorInFiAppendKey[] = "File handle error in _FiAppendKey().";
inline constexpr char kMsgTheAutomationLanguageIsNotLoaded[] = "The automation language is not loaded.";
// Tells that the lock on the current record is gone, so a change made since then is no longer
// protected against other users.
inline constexpr char kMsgCurrentRecordUnlocked[] = "Current record unlocked.";
inline constexpr char kMsgChildFileNameIsTooLong[] = "Child file name is too long.";
inline constexpr char kMsgChildListIsDamaged[] = "Child list is damaged.";
// Differs from kMsgNoRecordBuffer only in the missing full stop. Texts are kept byte for byte,
// which is why two names exist and why they cannot simply be merged.
inline constexpr char kMsgNoRecordBuffer2[] = "No record buffer";
inline constexpr char kMsgTaskRepairingTable[] = "Repairing Table..";
// The good outcome of a diagnosis; it is no error although it stands among faults.
inline constexpr char kMsgFileWasDiagnosedSuccessfully[] = "File was diagnosed successfully.";
inline constexpr char kMsgTaskFindRecord2[] = "_FindRecord2()";
inline constexpr char kMsgNoLogicalIndexInSiPushLevel[] = "No logical index in siPushLevel().";
inline constexpr char kMsgReleaseSelected[] = "Release selected...";
inline constexpr char kMsgNoLogicalIndexInSiAppend[] = "No logical index in siAppend().";
// One limit on the number of sort fields and one on sorting by several fields at all: the first
// can be cured by taking fewer, while the second leaves a single field.
inline constexpr char kMsgTooManySortFields[] = "Too many sort fields.";
inline constexpr char kMsgCannotMultiSort[] = "Can not supply multi sort.";
inline constexpr char kMsgInvalidRecordRange[] = "Invalid record range.";
inline constexpr char kMsgSelectingWithRange[] = "Selecting with range...";
inline constexpr char kMsgNoLogicalIndexInRecSelectGroup[] = "No logical index in recSelectGroup().";
inline constexpr char kMsgFieldNameIsNotSpecified[] = "Field name is not specified.";
inline constexpr char kMsgSelectingWithGroup[] = "Selecting with group...";
inline constexpr char kMsgNoLogicalIndexInSelectRecordsIf[] = "No logical index in _SelectRecordsIf().";
inline constexpr char kMsgNoLogicalIndexInSelectRecordsDeleted[] = "No logical index in _SelectRecordsDeleted().";
inline constexpr char kMsgNoLogicalIndexInRecSelectNull[] = "No logical index in recSelectNull().";
inline constexpr char kMsgNoLogicalIndexInRecSelectQuick[] = "No logical index in recSelectQuick().";
inline constexpr char kMsgWriting[] = "Writing...";
// A physical sort would move the stored records themselves, whereas sort() arranges the logical
// index; hence the refusal.
inline constexpr char kMsgSortCanNotSupportPhysicalSort[] = "sort() can not support physical sort.";
inline constexpr char kMsgTaskSortDirect[] = "SortDirect";
inline constexpr char kMsgEndRecordNumberIsGreaterThanStartRecordNumber[] =
    "End record number is greater than start record number.";
inline constexpr char kMsgErrorDbSetFldValueFromStr[] = "Error - dbSetFldValueFromStr";
inline constexpr char kMsgTaskOpenTable[] = "Open Table";
inline constexpr char kMsgNoFieldNameInGetFldNo[] = "No field name in _GetFldNo().";
inline constexpr char kMsgNoBuffer[] = "No Buffer";
inline constexpr char kMsgProgressShuffle[] = "Shuffle";
inline constexpr char kMsgProgressInvert[] = "Invert";
inline constexpr char kMsgProgressCheckDeletedRecords[] = "Check deleted records";
inline constexpr char kMsgTaskRebuildIndexFiles[] = "Rebuild index files";
// The missing name follows after the colon and its space, and nothing closes the line after it.
inline constexpr char kMsgCanNotFindNameHead[] = "Can not find name : ";

// English texts of the language's compiler and interpreter faults.
inline constexpr char kMsgInternalErrorUnknownCommandInSetLabel[] = "Internal error - Unknown command in set_label().";
inline constexpr char kMsgInternalErrorUnknownLabelInSetLabel[] = "Internal error - Unknown label in set_label().";
inline constexpr char kMsgInvalidCompiledCode[] = "Invalid compiled code.";
inline constexpr char kMsgProcedureNameIsNotSpecified[] = "Procedure name is not specified.";
inline constexpr char kMsgSpecifiedProcedureHead[] = "Specified procedure '";
inline constexpr char kMsgNoDLLFunction[] = "No DLL function.";
// Put before the reason, which is one of the compiler's texts; the space after the colon is
// included.
inline constexpr char kMsgCompileErrorHead[] = "Compile Error: ";
inline constexpr char kMsgTokStackErrorInExpression[] = "Tok stack error in expression().";
// Restricts "!" to conditions, so it cannot be applied to a value in an ordinary calculation.
inline constexpr char kMsgNotOperatorCanBeUsedOnlyInConditional[] = "Not operator (!) can be used only in conditional.";
inline constexpr char kMsgInvalidTypeCasting[] = "Invalid type casting.";
inline constexpr char kMsgInvalidTypeInPutOperAC[] = "Invalid type in put_operAC().";
inline constexpr char kMsgErrorMOVOFFSource[] = "Error - MOVOFF source.";
// Here the type of an element is unsuitable for the stack. kMsgErrorInPushTok and
// kMsgErrorInPopTok are the texts for a push or a pop that failed as an operation.
inline constexpr char kMsgInvalidTypeInPushTok[] = "Invalid type in push_tok().";
inline constexpr char kMsgInvalidTypeInPopTok[] = "Invalid type in pop_tok().";
inline constexpr char kMsgNotConditional[] = "Not conditional.";
inline constexpr char kMsgTooLongVariableName[] = "Too long variable name.";
inline constexpr char kMsgTokStackErrorInDeclareVar[] = "Tok stack error in declare_var().";
inline constexpr char kMsgNoRecordBuffer[] = "No record buffer.";
// Spelled with a small t, unlike kMsgReportNoTable with its capital; code that compares or
// searches for the text must use the right name.
inline constexpr char kMsgNoTable[] = "No table.";
inline constexpr char kMsgOutOfRecordRange[] = "Out of record range.";
inline constexpr char kMsgNoDLLFunctionAddress[] = "No DLL function address.";
inline constexpr char kMsgUnknownCommandInExecute[] = "Unknown command in _Execute().";
inline constexpr char kMsgTableIsNotSpecified[] = "Table is not specified.";
// Push and pop have separate texts because they point in opposite directions: a failed push
// suggests too much on the stack, a failed pop too little.
inline constexpr char kMsgStackVariablePushError[] = "Stack variable push error.";
inline constexpr char kMsgStackVariablePopError[] = "Stack variable pop error.";
// The name of the variable follows the dash, as in "The variable name is not declared. - x".
inline constexpr char kMsgTheVariableNameIsNotDeclaredHead[] = "The variable name is not declared. - ";
inline constexpr char kMsgDataBufferOfTheVariableIsNotDefined[] = "Data buffer of the variable is not defined.";
inline constexpr char kMsgVariableTypeIsDifferentFromFieldType[] = "Variable type is different from field type.";
inline constexpr char kMsgTaskDbFindRecordWithVar[] = "dbFindRecordWithVar()";
// Follows a name and begins with the space that separates it: "x is not available."
inline constexpr char kMsgIsNotAvailableTail[] = " is not available.";
inline constexpr char kMsgNoConditionalStringInRunCondTrigger[] = "No conditional string in runCondTrigger()";
inline constexpr char kMsgNoExpression[] = "No expression.";
// With a condition C the pieces read "Conditional 'C' has no expression." Where the name is not
// known, kMsgNoExpression is the whole sentence.
inline constexpr char kMsgConditionalHead[] = "Conditional '";
inline constexpr char kMsgHasNoExpressionTail[] = "' has no expression.";
inline constexpr char kMsgTypeOfRecCanNotDeclaredNoTable[] = "Type of 'rec' can not declared: No table";
inline constexpr char kMsgInvalidHexadecimal[] = "Invalid hexadecimal.";
inline constexpr char kMsgErrorInPushTok[] = "Error in push_tok().";
inline constexpr char kMsgStackVariableInsertingError[] = "stack variable inserting error.";
inline constexpr char kMsgTooManyJumpLocations[] = "too many jump locations.";
inline constexpr char kMsgErrorPutAssign[] = "Error - put_assign";
// Encloses a name with the next text: "Type of 'x' is invalid." Both quotes are in the pieces.
inline constexpr char kMsgTypeOfHead[] = "Type of '";
inline constexpr char kMsgIsInvalidTail[] = "' is invalid.";
inline constexpr char kMsgInvalidFunctionNumberInGetPara[] = "Invalid function number in get_para()";
inline constexpr char kMsgStackErrorInPutOper[] = "Stack Error in put_oper()";
inline constexpr char kMsgStageDownError[] = "stage down error.";
inline constexpr char kMsgLocalVariableAllocationError[] = "Local variable allocation error";
// _SetNextP() has two separate faults, a null data pointer here and an invalid segment in
// kMsgRunErrorInvalidSegmentInSetNextP.
inline constexpr char kMsgRunErrorNullDataPointerInSetNextP[] = "Run Error - Null Data Pointer in _SetNextP()";
inline constexpr char kMsgInternalErrorSB[] = "Internal error - SB";
inline constexpr char kMsgRunErrorInvalidSegmentInSetNextP[] = "Run Error - Invalid Segment in _SetNextP()";
inline constexpr char kMsgStackOverflow[] = "Stack overflow";
inline constexpr char kMsgStackError[] = "Stack error";
// The form with room for the function's name at its end; kMsgNoDLLFunctionAddress is the closed
// sentence without it.
inline constexpr char kMsgNoDLLFunctionAddressHead[] = "No DLL function address : ";
inline constexpr char kMsgErrorInPopTok[] = "Error in pop_tok()";
// English counterpart of kMsgCannotOpenParent that also names the table; the caller adds the name
// and the closing quote.
inline constexpr char kMsgCanNotOpenParentTableHead[] = "Can not open parent table '";

// English texts of joins.
inline constexpr char kMsgNoLogicalIndexInRecSelectRange[] = "No logical index in recSelectRange().";

// English texts of forms: the definitions a form keeps itself, and its
// record operations.
inline constexpr char kMsgFormProcKindNotSupported[] = "proc() does not support the specified type.";
// Four operations on a form's own definitions, reading, compiled code, storing and removing, each
// refuse an unsuitable kind with their own text, so the message shows which call was made.
inline constexpr char kMsgFormProcCompiledKindNotSupported[] = "procCompiled() does not support the specified type.";
inline constexpr char kMsgFormProcSetKindNotSupported[] = "procSet() does not support the specified type.";
inline constexpr char kMsgFormProcRemoveKindNotSupported[] = "procRemove() does not support the specified type.";
// The object that stands for the base table was not found in the form. kMsgFormNoBaseTable is for
// a form that has no base table from the outset.
inline constexpr char kMsgFormNoBaseTableObject[] = "Can not find base table object.";

// English texts of the settings file.
inline constexpr char kMsgFailureInReadingTheSettingsFile[] = "Failure in reading the settings file.";
// Reading and writing fail separately: after a failed read the settings are not known, while after
// a failed write they are known but not kept.
inline constexpr char kMsgFailureInWritingTheSettingsFile[] = "Failure in writing the settings file.";
inline constexpr char kMsgFailureInGetWindowPlacement[] = "Failure in GetWindowPlacement().";

// Picture files: the readers, the loader and the BMP file object.
inline constexpr char kMsgImageErrorOpening[] = "Error opening the file";
inline constexpr char kMsgImageCorrupted[] = "Corrupted or badly formed file";
// An error in reading comes from the disk or the system, while kMsgImageCorrupted says that the
// bytes were read and make no proper picture.
inline constexpr char kMsgImageErrorReading[] = "Error reading the file";
inline constexpr char kMsgImageErrorAllocating[] = "Error allocating memory";
inline constexpr char kMsgUnknownImageFile[] = "Unknown image file.";
// Ends in two line breaks, so what is appended, such as the name that failed, stands below an
// empty line.
inline constexpr char kMsgCannotConvertNameToWide[] = "Can't convert multibyte string to wide character string.\r\n\r\n";
inline constexpr char kMsgNoImageData[] = "There is no image data.";
inline constexpr char kMsgCannotReadBitmapHeader[] = "Can not read Bitmap file header.";
// The file ID is the mark at the start of a BMP file, the two letters BM. It can be checked only
// after the header was read, and a failure there has its own text above.
inline constexpr char kMsgBitmapFileIdInvalid[] = "File ID is invalid.";
inline constexpr char kMsgNotABitmapFile[] = "Not a bitmap file.";

// The picture field window.
inline constexpr char kMsgImagePasteTitle[] = "서류에서 베껴오기..";
// Linking leaves the picture in its outside document and keeps the reference, while
// kMsgImagePasteTitle brings the picture in from a document; the titles tell the user which will
// happen.
inline constexpr char kMsgImageLinkTitle[] = "외부서류에 연결하기..";
// The title of the picture chooser a procedure opens.
inline constexpr char kMsgImageFilesTitle[] = "Image Files..";
inline constexpr char kMsgSelectTableTitle[] = "Select Table";
inline constexpr char kMsgItemMenuFullScreen[] = "Full Screen";
// Exports of a table's records into the files of other programs.
inline constexpr char kMsgExportProgressTitle[] = "다른 형식의 서류로";
inline constexpr char kMsgExportNoTextFields[] = "No valid fields to make text file.";
// The export texts follow the way a target is checked: no name given, the folder does not exist,
// or a document of that name is already there.
inline constexpr char kMsgExportNoTarget[] = "대상 서류명을 지정하지 않았습니다!";
inline constexpr char kMsgExportFolderMissing[] = "지정한 경로는 존재하지 않습니다.";
// The name of the function used follows the colon, so that a user sees which call of a procedure
// the complaint is about.
inline constexpr char kMsgExportUsedFunction[] = "사용한 함수 : ";
inline constexpr char kMsgExportTargetExists[] = "같은 이름의 서류가 이미 있습니다.";
// Spreadsheet workbooks and delimited text files read and written as rows.
inline constexpr char kMsgSheetOpenFailed[] = "Error in opening file\nFile : %s\nSheet Name : %s";
// Several texts of this group end in a line feed and others do not, so code that appends to them
// has to look at the single text.
inline constexpr char kMsgSheetReadRowFailed[] = "Error reading row\n";
inline constexpr char kMsgSheetTextOpenFailed[] = "Error in opening file\n";
inline constexpr char kMsgSheetRowBeyondEnd[] = "Desired row is greater than total number of rows in spreadsheet\n";
// The %s takes the repeated column title. Titles must differ because the columns are addressed by
// them, and two alike could not be told apart.
inline constexpr char kMsgSheetDuplicateHeader[] = "Duplicate header row field:%s\n";
inline constexpr char kMsgSheetHeaderAddFailed[] = "Problems with adding headers\n";
// A header may grow or stay but not shrink: after 5 columns a new header of 5 or 6 passes and one
// of 4 is refused, since the rows already written would have values without a title.
inline constexpr char kMsgSheetHeaderShorter[] =
    "Number of columns in new header row cannot be less than the number of columns in previous header row";
// Fixes the order of calls: the header row first, then the rows, because the header sets how many
// values a row may have.
inline constexpr char kMsgSheetNoHeader[] = "No header row. Add header row first\n";
// With 3 fields in the header a row of 4 values is refused; 3 values or fewer are not covered by
// this text.
inline constexpr char kMsgSheetTooManyValues[] = "Number of columns to be added cannot be greater than the number of fields\n";
// Takes the sheet's name at %s. The next text concerns the workbook as a whole, takes the file's
// name and assures that the existing file was not touched.
inline constexpr char kMsgSheetExists[] = "The sheet '%s' already exists in the workbook.";
inline constexpr char kMsgSheetWorkbookKept[] = "The workbook already exists and is left as it is: %s";
// 65536 rows (2 to the power 16) and 256 columns (2 to the power 8) are the bounds of a sheet in
// the .xls format, so longer tables cannot be written into a single sheet.
inline constexpr char kMsgSheetTooManyRows[] = "A sheet holds at most 65536 rows.";
inline constexpr char kMsgSheetTooManyColumns[] = "A sheet holds at most 256 columns.";
inline constexpr char kMsgSheetNotWorkbook[] = "Only a workbook (.xls) can be written as a sheet: %s";
// A dBASE header takes 32 bytes, 32 more for each field and 1 end mark, and its length is a 16-bit
// number. 2046 fields give 32 + 65472 + 1 = 65505, which fits; 2047 would give 65537, above 65535.
inline constexpr char kMsgDbaseTooWide[] = "A dBASE record holds at most 2046 fields and 65535 bytes.";

// Query documents, their runs, summaries and cross-tabulations.
inline constexpr char kMsgQueryEmpty[] = "Query file의 내용이 없습니다.";
inline constexpr char kMsgQueryNoResult[] = "결과 서류가 없습니다.";
// The texts for the steps of a query share one pattern: the document for the step was not found,
// or its table does not exist. They differ in the step named first: selection, procedure, fields,
// sorting, summary, join or union.
inline constexpr char kMsgQuerySelectNoTable[] = "모으기를 실행할 서류를 찾을 수 없거나, 서류의 Table이 존재하지 않습니다.";
inline constexpr char kMsgQueryProcNoTable[] = "대입문을 실행할 서류를 찾을 수 없거나, 서류의 Table이 존재하지 않습니다.";
inline constexpr char kMsgQueryFieldNoTable[] = "항목을 지정할 서류를 찾을 수 없거나, 서류의 Table이 존재하지 않습니다.";
inline constexpr char kMsgQueryNoFieldSpecified[] = "No field specified.";
inline constexpr char kMsgQuerySortNoTable[] = "Sort할 서류를 찾을 수 없거나, 서류의 Table이 존재하지 않습니다.";
inline constexpr char kMsgQueryNoSortFields[] = "No sort fields specified.";
inline constexpr char kMsgQuerySummaryNoTable[] = "집계할 서류를 찾을 수 없거나, 서류의 Table이 존재하지 않습니다.";
inline constexpr char kMsgQueryJoinNoTable[] = "Join할 서류를 찾을 수 없거나, 서류의 Table이 존재하지 않습니다.";
inline constexpr char kMsgQueryUnionNoTable[] = "결합할 서류를 찾을 수 없거나, 서류의 Table이 존재하지 않습니다.";
// Followed by the step's number, as in "Query #3", in the manner of kMsgTaskMacroStep.
inline constexpr char kMsgQueryTaskPrefix[] = "Query #";
inline constexpr char kMsgNotNumericField[] = "수치 항목이 아닙니다.";
inline constexpr char kMsgNoSummaryInfo[] = "No Summary info.";
// A single record offers nothing to compare or spread, so the text says that there is just one and
// does not speak of an error in the data.
inline constexpr char kMsgOnlyOneRecord[] = "자료가 1개 밖에 없습니다.";
// A cross-tabulation turns values into the field names of its result, so a value must obey the
// rules for names: this text refuses one that is too long and the next one that is unfit for
// another reason.
inline constexpr char kMsgValueTooLongForFieldName[] = "자료의 내용이 항목명으로 쓰기에 너무 깁니다.";
inline constexpr char kMsgValueUnfitForFieldName[] = "항목명으로 부적합한 자료입니다.";
// The task names are Korean and the progress titles below, "Summary" and "CrossTab", English for
// the same two kinds of work.
inline constexpr char kMsgTaskSummary[] = "통계";
inline constexpr char kMsgTaskCrossTab[] = "2차원 집계";
inline constexpr char kMsgProgressSummary[] = "Summary";
inline constexpr char kMsgProgressCrossTab[] = "CrossTab";
// Becomes the name of a field that holds the number of records, so it has to satisfy the rules for
// field names: no colon and no space, unlike the printed label kMsgListPageCount.
inline constexpr char kMsgSummaryCountField[] = "자료수";
// The Korean names of the query step kinds, by code.
inline constexpr char kMsgQueryStepComment[] = "(설명)";
// The names stand in the order of their codes, which makes the position part of the meaning;
// brackets set the comment step apart from the steps that do something.
inline constexpr char kMsgQueryStepFile[] = "서류";
inline constexpr char kMsgQueryStepField[] = "항목지정";
// The two unions differ in the source of the records, named in brackets: the result documents of
// the query, or documents chosen by the user.
inline constexpr char kMsgQueryStepUnionResult[] = "결합(결과서류)";
inline constexpr char kMsgQueryStepUnionFile[] = "결합(서류선택)";

// Postal-code search.
inline constexpr char kMsgZipNoSearchText[] = "No find string in zipSearch().";
// An address was given and not found, whereas kMsgZipNoAddressGiven means that there was nothing
// to look for.
inline constexpr char kMsgZipAddressNotFound[] = "입력된 주소를 찾을 수 없습니다.";
inline constexpr char kMsgZipNoAddressGiven[] = "찾을 주소가 없습니다.";
// The postal-code document itself is missing, so no address can be found; the configuration sheet
// is where it is chosen, under kMsgConfigPostFileTitle.
inline constexpr char kMsgZipNoPostTable[] = "우편번호 서류를 찾지 못했습니다.";
inline constexpr char kMsgZipSearchTask[] = "zipSearch()";

// Conversations with other programs (DDE).
inline constexpr char kMsgDdeCannotInitialize[] = "DDEML Error : Could not initialize DDEML.";
// A conversation has a client and a server side, and this function belongs to the client. The next
// two texts cover a client without a connection and one whose attempt to connect failed.
inline constexpr char kMsgDdeOnlyForClient[] = "DDEML Error : This function is only for client.";
inline constexpr char kMsgDdeNotConnected[] = "DDEML Error : This program is not connected to server.";
inline constexpr char kMsgDdeCannotConnect[] = "DDEML Error : Could not connect server.";
inline constexpr char kMsgDdeNoRequestItem[] = "Item string is not specified on Request().";
// The texts above already contain this prefix and must not be put after it. Those from
// kMsgDdeServerBusy on do not, and with the first of them the line reads "DDEML Error : The server
// is busy."
inline constexpr char kMsgDdeErrorHead[] = "DDEML Error : ";  // then the reason
inline constexpr char kMsgDdeServerBusy[] = "The server is busy.";
inline constexpr char kMsgDdeTimedOut[] = "The transaction timed out.";
inline constexpr char kMsgDdeNotProcessed[] = "The transaction was not processed.";
// Describes a wait that is still going on, while kMsgDdeTimedOut describes one that was given up.
inline constexpr char kMsgDdeStillWaiting[] = "Still waiting for a response from server.";
inline constexpr char kMsgDdeUnknownError[] = "Unknown error occured.";
inline constexpr char kMsgDdeCriticalError[] = "A critical DDE error has ocurred.";

#pragma GCC visibility pop
