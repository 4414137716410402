#pragma once

// The window's own texts: its title, the menus, the dialogs and the messages that only the
// window shows. What the game shows and says is in session/texts.h.
namespace sorveta::texts {

inline constexpr char kCaption[] = "Sorveta Ver2";
inline constexpr char kAlreadyRunning[] = "Sorvetaはすでに起動されています";
inline constexpr char kCannotKeepSettings[] =
    "設定を保存できません。この設定は次に起動したときには元に戻ります。\n保存先：%1";
// Between a title and the file it is about, and between a label and what follows it.
inline constexpr char kTitleSeparator[] = " — ";
inline constexpr char kLabelSeparator[] = "：";
// A full-width blank, between a text and what the window adds after it.
inline constexpr char kWideBlank[] = "\u3000";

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
// Which rules end a game, the player's colour against the computer, and a draw offered.
inline constexpr char kRulesMenu[] = "ルール(&U)";
inline constexpr char kTakeTheGeneralItem[] = "取れば勝ち（標準設定）";
inline constexpr char kAsianRulesItem[] = "公式ルール（アジア）";
inline constexpr char kPlayBlackItem[] = "黒を持つ(&K)";
inline constexpr char kOfferDrawItem[] = "引き分けを提案(&P)";
// The players' clocks: 持ち時間 in 対局条件, 一時停止 in the game menu, and the clocks' faces.
inline constexpr char kTimeControlItem[] = "持ち時間…";
inline constexpr char kPauseItem[] = "一時停止";
inline constexpr char kTimeControlTitle[] = "持ち時間";
inline constexpr char kPresetLabel[] = "よく使う設定(&R)：";
inline constexpr char kPresetNone[] = "（選ぶと下の欄に入ります）";
inline constexpr char kSameForBoth[] = "両者同じ(&S)";
inline constexpr char kBothSides[] = "両者";
inline constexpr char kRedSideFields[] = "紅方";
inline constexpr char kBlackSideFields[] = "黒方";
inline constexpr char kKindLabel[] = "方式(&K)：";
// The kinds, in the dialog's order; the first means no clock at all.
inline constexpr const char* kKinds[] = {"なし", "切れ負け", "フィッシャー（加算）", "秒読み"};
inline constexpr char kMainTimeLabel[] = "持ち時間(&T)：";
inline constexpr char kMinutesSuffix[] = " 分";
inline constexpr char kSecondsSuffix[] = " 秒";
inline constexpr char kIncrementLabel[] = "1手ごとの加算(&I)：";
inline constexpr char kByoyomiLabel[] = "秒読み(&B)：";
inline constexpr char kPeriodsLabel[] = "回数(&P)：";
inline constexpr char kPeriodsSuffix[] = " 回";
inline constexpr char kPeriodsTip[] = "1回なら、持ち時間を使い切った後は毎手この秒数以内に指します";
inline constexpr char kMoveCapLabel[] = "1手の制限(&C)：";
inline constexpr char kMoveCapNone[] = "なし";
inline constexpr char kOverheadLabel[] = "Move Overhead(&O)：";
inline constexpr char kOverheadSuffix[] = " ミリ秒";
inline constexpr char kOverheadTip[] = "エンジンが通信などのために持ち時間から残しておく時間";
inline constexpr char kPauseWhenMinimised[] = "最小化したら一時停止(&M)";
// A field as a screen reader names it, after the side's name.
inline constexpr char kMainMinutesName[] = "の持ち時間（分）";
inline constexpr char kMainSecondsName[] = "の持ち時間（秒）";
inline constexpr char kIncrementName[] = "の1手ごとの加算（秒）";
inline constexpr char kByoyomiName[] = "の秒読み（秒）";
inline constexpr char kPeriodsName[] = "の秒読みの回数";
inline constexpr char kMoveCapName[] = "の1手の制限（秒）";
inline constexpr char kKindName[] = "の方式";
// The presets, in the dialog's order (their controls are beside the dialog).
inline constexpr const char* kTimeControlPresets[] = {
    "10分＋5秒",    "15分",      "5分＋30秒読み",       "1分切れ負け",   "30秒読みのみ",
    "3分＋2秒",     "25分＋10秒", "10分＋30秒読み×3回", "20分＋1分読み",
};
// A clock's face: the side, and what the screen reader says of it.
inline constexpr char kRedClock[] = "紅";
inline constexpr char kBlackClock[] = "黒";
inline constexpr char kRedClockName[] = "紅方の時計";
inline constexpr char kBlackClockName[] = "黒方の時計";
inline constexpr char kByoyomiMark[] = "秒読み";
inline constexpr char kPeriodsLeft[] = "（%1回）";
inline constexpr char kMoveLeftMark[] = "1手 ";
inline constexpr char kPausedMark[] = "一時停止中";
inline constexpr char kFlaggedMark[] = "時間切れ";
inline constexpr char kSpokenMinutes[] = "%1分";
inline constexpr char kSpokenSeconds[] = "%1秒";
inline constexpr char kSpokenHours[] = "%1時間";
inline constexpr char kSpokenPeriods[] = "残り%1回";
inline constexpr char kSpokenMoveLeft[] = "1手の残り";
inline constexpr char kSpokenRunning[] = "手番";
inline constexpr char kHelpItem[] = "ヘルプ(&H)";
inline constexpr char kHelpTitle[] = "ヘルプ";
inline constexpr char kLevelMenu[] = "強さ(&L)";
inline constexpr char kNoviceItem[] = "入門(&1)";
inline constexpr char kBeginnerItem[] = "初級(&2)";
inline constexpr char kIntermediateItem[] = "中級(&3)";
inline constexpr char kAdvancedItem[] = "上級(&4)";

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
// Not shown: the record list is made wide enough for a line as long as this one.
inline constexpr char kWidestRecordLine[] = "000:車九進一";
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
// A file refused: its name, then why.
inline constexpr char kFileRefused[] = "%1: %2";
inline constexpr char kCannotSaveFile[] = "保存できませんでした（%1）";  // the reason
inline constexpr char kProblemFolder[] = "保存先：%1";
inline constexpr char kPlayerNamesItem[] = "対局者名(&N)...";
inline constexpr char kPlayerNamesTitle[] = "対局者名";
inline constexpr char kRedPlayerLabel[] = "紅方(&R)：";
inline constexpr char kBlackPlayerLabel[] = "黒方(&B)：";

// The record's tree: variations, comments, move symbols and the game's tags.
inline constexpr char kEnterVariationItem[] = "変化に入る(&V)";
inline constexpr char kBackToMainLineItem[] = "本譜に戻る(&B)";
inline constexpr char kPromoteItem[] = "変化を本譜にする(&M)";
inline constexpr char kDeleteVariationItem[] = "変化を削除(&D)";
inline constexpr char kDeleteFromHereItem[] = "この手以降を削除(&T)";
inline constexpr char kUndoDeletionItem[] = "削除を元に戻す(&E)";
inline constexpr char kCommentItem[] = "コメントを編集(&K)…";
inline constexpr char kSymbolMenu[] = "記号(&G)";
inline constexpr char kNoSymbolItem[] = "記号なし";
inline constexpr char kGameInfoItem[] = "対局情報(&I)…";
inline constexpr char kCommentTitle[] = "コメントを編集";
inline constexpr char kCommentAfterMove[] = "%1 の後のコメント：";  // the move's record line
inline constexpr char kCommentBeforeGame[] = "対局の初めのコメント：";
inline constexpr char kGameInfoTitle[] = "対局情報";
inline constexpr const char* kGameInfoColumns[] = {"項目", "内容"};
inline constexpr char kAddTagButton[] = "行を追加(&A)";
inline constexpr char kRemoveTagButton[] = "行を削除(&D)";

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

// Setting up a position, and positions as FEN.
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
// A palette piece as a screen reader names it: the side, then the piece's name.
inline constexpr char kSetupRedPiece[] = "紅 ";
inline constexpr char kSetupBlackPiece[] = "黒 ";

// Outside engines, hints and analysis.
inline constexpr char kHintPrefix[] = "ヒント：";
inline constexpr char kAnalysisMenu[] = "検討(&A)";
inline constexpr char kHintItem[] = "ヒント(&H)";
inline constexpr char kAnalysisModeItem[] = "検討モード(&M)";
inline constexpr char kAnalyseGameItem[] = "対局を解析(&G)...";
inline constexpr char kEngineManagerItem[] = "エンジンの管理…";
inline constexpr char kAnalysisThinking[] = "検討中…";
inline constexpr char kAnalysingGame[] = "対局を解析しています…";
inline constexpr char kAnalysisCancel[] = "中止";
inline constexpr char kEvalGraphTitle[] = "形勢グラフ";
inline constexpr char kBlunder[] = "悪手";
inline constexpr char kDubious[] = "疑問手";
inline constexpr char kNothingToAnalyse[] = "解析する指し手がありません。";
inline constexpr char kEngineLineItem[] = "読み筋を変化として追加(&V)";
inline constexpr char kMarksToSymbolsItem[] = "解析の印を記号にする(&S)";

// The engine dialog.
inline constexpr char kEngineDialogTitle[] = "エンジンの管理";
inline constexpr char kEngineNameColumn[] = "名前";
inline constexpr char kEngineProgramColumn[] = "プログラム";
inline constexpr char kAddEngineButton[] = "追加(&A)…";
inline constexpr char kRemoveEngineButton[] = "削除(&D)";
inline constexpr char kEngineLimitTitle[] = "1手の思考";
inline constexpr char kEngineByTime[] = "1手の時間(&T)";
inline constexpr char kEngineByDepth[] = "深さ(&P)";
inline constexpr char kEngineSeconds[] = " 秒";
inline constexpr char kEngineRanksLabel[] = "段の番号(&R)";
// How the engine counts ranks: found out, 0..9, 1..10 (the dialog keeps the order).
inline constexpr const char* kEngineRankChoices[] = {"自動で調べる", "0〜9（ICCS）", "1〜10"};
inline constexpr char kChooseEngineTitle[] = "エンジンを選ぶ";
inline constexpr char kAskingEngine[] = "エンジンに問い合わせています…";
inline constexpr char kEngineAlreadyListed[] = "このエンジンはすでに登録されています";

}  // namespace sorveta::texts
