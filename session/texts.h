#pragma once

// The program's own texts. Status texts carry trailing blanks (ASCII and full-width) because
// each is drawn over the previous one on an opaque background.
namespace sorveta::texts {

#define SORVETA_FW "\u3000"  // a full-width blank

inline constexpr char kRedToMove[] = "紅方の番です";
inline constexpr char kRedToMoveAfterModeChange[] = "紅方の番です" SORVETA_FW "   " SORVETA_FW SORVETA_FW;
inline constexpr char kBlackToMove[] = "黒方の番です" "              ";  // 14 blanks
inline constexpr char kYourTurnNewGame[] = "あなたの番です" "           ";  // 11 blanks
inline constexpr char kYourTurnAfterComputer[] = "あなたの番です" "   " SORVETA_FW SORVETA_FW;
inline constexpr char kYourTurnAfterModeChange[] =
    "あなたの番です" SORVETA_FW SORVETA_FW SORVETA_FW SORVETA_FW SORVETA_FW;
inline constexpr char kYourTurnAfterFirstMover[] =
    "あなたの番です" SORVETA_FW SORVETA_FW SORVETA_FW "   " SORVETA_FW SORVETA_FW;
inline constexpr char kWaitForRestart[] = "対局再開でスタートします";
inline constexpr char kThinking[] = "コンピュータ思考中" "        ";  // 8 blanks
inline constexpr char kCheck[] = "ジャン（王手）！！" "    ";      // 4 blanks

inline constexpr char kRedWins[] = "紅方勝ちです";
inline constexpr char kBlackWins[] = "黒方勝ちです";
inline constexpr char kFacingBlackWins[] = "対面将で黒方勝ちです";
inline constexpr char kFacingRedWins[] = "対面将で紅方勝ちです";
inline constexpr char kBlackResigns[] = "黒方投了です";
inline constexpr char kRedResigns[] = "紅方投了です";
inline constexpr char kResignQuestion[] = "投了しますか？";
inline constexpr char kDiscardPosition[] = "現在の局面を破棄します";
inline constexpr char kAlreadyRunning[] = "Sorvetaはすでに起動されています";

// Menu captions, with their mnemonics.
inline constexpr char kGameMenu[] = "ゲーム(&G)";
inline constexpr char kRestartItem[] = "対局再開(&R)";
inline constexpr char kTwoPlayersItem[] = "対局・二人用(&T)";
inline constexpr char kAgainstComputerItem[] = "対コンピュータ(&C)";
inline constexpr char kSoundItem[] = "効果音(&O)";
inline constexpr char kQuitItem[] = "終了(&Q)";
inline constexpr char kResignItem[] = "投了(&Y)";
inline constexpr char kConditionsMenu[] = "対局条件(&Z)";
inline constexpr char kHumanFirstItem[] = "先手(&S)";
inline constexpr char kComputerFirstItem[] = "後手(&G)";
inline constexpr char kEvenItem[] = "平手(&H)";
inline constexpr char kLeftChariotItem[] = "左車落(&A)";
inline constexpr char kBothChariotsItem[] = "両車落(&B)";
inline constexpr char kFlipBoardItem[] = "盤面を反転(&V)";
inline constexpr char kMoverAtBottomItem[] = "二人対局では手番の側を下に(&T)";
// How the record and the labels under the board count files.
inline constexpr char kNotationMenu[] = "表記(&N)";
inline constexpr char kScreenFilesItem[] = "画面の左から（標準設定）";
inline constexpr char kBookFilesItem[] = "棋書と同じ";
inline constexpr char kHelpItem[] = "ヘルプ(&H)";
inline constexpr char kLevelMenu[] = "強さ(&L)";
inline constexpr char kNoviceItem[] = "入門(&1)";
inline constexpr char kBeginnerItem[] = "初級(&2)";
inline constexpr char kIntermediateItem[] = "中級(&3)";
inline constexpr char kAdvancedItem[] = "上級(&4)";
// The levels by name, 入門 to 上級, as a kept game names its level.
inline constexpr const char* kLevelNames[] = {"入門", "初級", "中級", "上級"};

// The game record's menu, windows and messages.
inline constexpr char kRecordMenu[] = "棋譜(&K)";
inline constexpr char kUndoItem[] = "待った(&U)";
inline constexpr char kRedoItem[] = "やり直し(&R)";
inline constexpr char kRecordListItem[] = "棋譜一覧(&L)";
inline constexpr char kOpenItem[] = "棋譜を開く(&O)...";
inline constexpr char kSaveItem[] = "棋譜を保存(&S)...";
inline constexpr char kResumeItem[] = "前回の対局を再開(&C)";
inline constexpr char kLastMoveItem[] = "最後の手を表示(&M)";

// The view's menu: marks over the board and the size of the text column.
inline constexpr char kViewMenu[] = "表示(&D)";
inline constexpr char kDestinationsItem[] = "行き先を表示(&D)";
inline constexpr char kCheckMarkItem[] = "王手を表示(&C)";
inline constexpr char kScaleTextItem[] = "文字を盤に合わせる(&T)";
inline constexpr char kRecordListTitle[] = "棋譜一覧";
inline constexpr char kOpenTitle[] = "棋譜を開く";
inline constexpr char kSaveTitle[] = "棋譜を保存";
#define SORVETA_ALL_FILES ";;すべてのファイル (*)"
#define SORVETA_CHINESE_PGN "中国語表記の PGN (*.pgn)"
inline constexpr char kPgnFilter[] = "PGN 棋譜 (*.pgn)" SORVETA_ALL_FILES;
// Saving offers, beside our own PGN, the one other programs read, its moves in Chinese.
inline constexpr char kChinesePgnFilter[] = SORVETA_CHINESE_PGN;
inline constexpr char kSaveFilter[] = "PGN 棋譜 (*.pgn);;" SORVETA_CHINESE_PGN SORVETA_ALL_FILES;
// Opening reads the formats of other programs too.
inline constexpr char kOpenFilter[] =
    "棋譜 (*.pgn *.PGN *.xqf *.XQF *.txt *.TXT);;PGN 棋譜 (*.pgn *.PGN);;XQF 棋譜 (*.xqf *.XQF)"
    SORVETA_ALL_FILES;
#undef SORVETA_CHINESE_PGN
#undef SORVETA_ALL_FILES
inline constexpr char kEncodingTitle[] = "文字コードを選ぶ";
inline constexpr char kEncodingQuestion[] = "この棋譜は次のどれでも読めます。正しく表示されているものを選んでください。";
inline constexpr char kChooserTitle[] = "対局を選ぶ";
inline constexpr char kChooserFilter[] = "絞り込み";
inline constexpr char kChooserCount[] = "%1 局中 %2 局";
inline constexpr const char* kChooserColumns[] = {"番号", "紅", "黒", "大会", "日付",
                                                  "結果", "手数", "備考"};
inline constexpr char kGameOfFile[] = "%1 局目：";
inline constexpr char kCannotOpenFile[] = "ファイルを開けません";
inline constexpr char kCannotSaveFile[] = "保存できませんでした";
// Why a file could not be written, and what the window says while the games are not kept.
inline constexpr char kDiskFull[] = "ディスクがいっぱいです";
inline constexpr char kDiskReadOnly[] = "読み取り専用のディスクです";
inline constexpr char kWriteNotPermitted[] = "書き込みが許可されていません";
inline constexpr char kCannotKeepGame[] = "対局を保存できません（%1）";  // the reason
inline constexpr char kCannotKeepFinished[] = "終わった対局を残せません（%1）";
inline constexpr char kProblemFolder[] = "保存先：%1";
inline constexpr char kCannotKeepSettings[] =
    "設定を保存できません。この設定は次に起動したときには元に戻ります。\n保存先：%1";
inline constexpr char kNothingToPlay[] = "終わった対局で、指せる局面がありません";
inline constexpr char kPlayerName[] = "あなた";
inline constexpr char kComputerName[] = "コンピュータ";
inline constexpr char kRedPlayerName[] = "赤";
inline constexpr char kBlackPlayerName[] = "黒";
inline constexpr char kPlayerNamesItem[] = "対局者名(&N)...";
inline constexpr char kPlayerNamesTitle[] = "対局者名";
inline constexpr char kRedPlayerLabel[] = "紅方(&R)：";
inline constexpr char kBlackPlayerLabel[] = "黒方(&B)：";

// The games kept at their end, and their list.
inline constexpr char kHistoryItem[] = "対局の履歴(&H)…";
inline constexpr char kHistoryTitle[] = "対局の履歴";
inline constexpr char kHistoryNewestOnly[] = "（新しい %1 局。古い %2 局は表示していません）";
inline constexpr char kHistoryWhen[] = "日時";
inline constexpr char kHistoryMode[] = "対局";
inline constexpr char kHistoryLevel[] = "強さ";
inline constexpr char kHistoryResult[] = "結果";
inline constexpr char kHistoryReason[] = "終局";
inline constexpr char kHistoryLength[] = "手数";
inline constexpr char kTwoPlayersMode[] = "二人用";
inline constexpr char kComputerMode[] = "対コンピュータ";
inline constexpr char kRedWon[] = "紅方勝ち";
inline constexpr char kBlackWon[] = "黒方勝ち";
inline constexpr char kDrawn[] = "引き分け";
inline constexpr char kUnfinished[] = "対局中";
inline constexpr char kUnreadable[] = "読めません";

// Setting up a position, and positions as FEN.
inline constexpr char kSetupRedToMove[] = "局面編集：紅方の番" SORVETA_FW SORVETA_FW;
inline constexpr char kSetupBlackToMove[] = "局面編集：黒方の番" SORVETA_FW SORVETA_FW;
inline constexpr char kSetupItem[] = "局面編集(&E)";
inline constexpr char kStartHereItem[] = "この局面から対局(&F)";
inline constexpr char kCopyFenItem[] = "局面をコピー(&F)";
inline constexpr char kPasteFenItem[] = "局面を貼り付け(&P)";
inline constexpr char kNoFenOnClipboard[] =
    "クリップボードに局面（FEN）がありません";
inline constexpr char kSetupClear[] = "盤面をクリア(&X)";
inline constexpr char kSetupStart[] = "初期配置(&I)";
inline constexpr char kSetupSide[] = "手番：";
inline constexpr char kSetupRed[] = "紅方(&R)";
inline constexpr char kSetupBlack[] = "黒方(&B)";
inline constexpr char kSetupMode[] = "対局：";
inline constexpr char kSetupTwoPlayers[] = "二人用";
inline constexpr char kSetupComputer[] = "対コンピュータ";
inline constexpr char kSetupPlay[] = "この局面から対局(&S)";
inline constexpr char kSetupCancel[] = "キャンセル";
inline constexpr char kSetupEraserName[] = "消";
inline constexpr char kSetupEraserTip[] = "消しゴム：押した点の駒を取り除きます";

// Outside engines, hints and analysis.
inline constexpr char kEngineFallback[] = "\n内蔵のコンピュータが代わりに指します。";
inline constexpr char kAnalysisFallback[] = "\n内蔵の上級で検討を続けます。";
inline constexpr char kHintPrefix[] = "ヒント：";
inline constexpr char kAnalysisMenu[] = "検討(&A)";
inline constexpr char kHintItem[] = "ヒント(&H)";
inline constexpr char kAnalysisModeItem[] = "検討モード(&M)";
inline constexpr char kAnalyseGameItem[] = "対局を解析(&G)...";
inline constexpr char kEngineManagerItem[] = "エンジンの管理…";
inline constexpr char kAnalysisDepth[] = "深さ ";
inline constexpr char kRedMates[] = "紅の詰み ";    // then the moves
inline constexpr char kBlackMates[] = "黒の詰み ";
inline constexpr char kMateMoves[] = "手";
inline constexpr char kAnalysisThinking[] = "検討中…";
inline constexpr char kAnalysingGame[] = "対局を解析しています…";
inline constexpr char kAnalysisCancel[] = "中止";
inline constexpr char kEvalGraphTitle[] = "形勢グラフ";
inline constexpr char kBlunder[] = "悪手";
inline constexpr char kDubious[] = "疑問手";
inline constexpr char kNothingToAnalyse[] = "解析する指し手がありません。";

inline constexpr char kMoveSound[] = "QUELMO20.WAV";
inline constexpr char kCheckSound[] = "QUELMO21.WAV";
inline constexpr char kHelpFile[] = "Quelmo20.html";

#undef SORVETA_FW

// Why a game file cannot be read (PgnErrorText): {n} the half-move, {token} the text read there.
inline constexpr char kPgnTooLarge[] = "ファイルが大きすぎます";
inline constexpr char kPgnNotUtf8[] = "文字コードが UTF-8 ではありません";
inline constexpr char kPgnNotPgn[] = "PGN ではありません";
inline constexpr char kPgnNotXiangqi[] = "中国象棋の PGN ではありません";
inline constexpr char kPgnBadTag[] = "タグ {token} が正しくありません";
inline constexpr char kPgnBadFen[] = "FEN が正しくありません";
inline constexpr char kPgnBadStart[] = "この棋譜の開始局面は使えません：";  // then the fault
inline constexpr char kPgnBadToken[] = "{n}手目の {token} が読めません";
inline constexpr char kPgnIllegalMove[] = "{n}手目の指し手 {token} は指せません";
inline constexpr char kPgnMoveAfterEnd[] = "{n}手目の指し手 {token} は対局が終わった後にあります";
inline constexpr char kPgnTooLong[] = "指し手が多すぎます";
inline constexpr char kPgnTruncated[] = "途中で切れています";
inline constexpr char kPgnDamaged[] = "ファイルが壊れています";
inline constexpr char kPgnEncoding[] = "文字コードが分かりません";

}  // namespace sorveta::texts
