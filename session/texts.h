#pragma once

// The texts the game itself shows and says: its status, results and messages, the names it
// writes into a record, and why a file could not be kept. The window's menus and dialogs have
// theirs in app/texts.h. Status texts carry trailing blanks (ASCII and full-width) because each
// is drawn over the previous one on an opaque background.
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

// The Asian rules: the ends they give, the warnings before them, a move they refuse.
inline constexpr char kMateRedWins[] = "詰みです。紅方の勝ちです";
inline constexpr char kMateBlackWins[] = "詰みです。黒方の勝ちです";
inline constexpr char kNoMoveRedWins[] = "指せる手がありません。紅方の勝ちです";
inline constexpr char kNoMoveBlackWins[] = "指せる手がありません。黒方の勝ちです";
inline constexpr char kPerpetualCheckRedLoses[] = "長将で紅方の負けです";
inline constexpr char kPerpetualCheckBlackLoses[] = "長将で黒方の負けです";
inline constexpr char kPerpetualChaseRedLoses[] = "長捉で紅方の負けです";
inline constexpr char kPerpetualChaseBlackLoses[] = "長捉で黒方の負けです";
inline constexpr char kRepetitionDraw[] = "千日手で引き分けです";
inline constexpr char kMoveLimitDraw[] = "50手ルールで引き分けです";
inline constexpr char kBareMaterialDraw[] = "双方に詰ませる駒がなく引き分けです";
inline constexpr char kAgreedDraw[] = "合意により引き分けです";
inline constexpr char kSecondOccurrence[] = "同一局面（2回目）";
inline constexpr char kPerpetualCheckWarning[] = "長将になります";
inline constexpr char kPerpetualChaseWarning[] = "長捉になります";
inline constexpr char kMoveRefused[] = "将が取られる手は指せません";
// The draw offer.
inline constexpr char kDrawQuestion[] = "引き分けに同意しますか？";
inline constexpr char kDrawJudging[] = "引き分けの提案を検討中";
inline constexpr char kDrawDeclined[] = "コンピュータは引き分けを断りました";
// The clocks.
inline constexpr char kTimeoutRedLoses[] = "時間切れで紅方の負けです";
inline constexpr char kTimeoutBlackLoses[] = "時間切れで黒方の負けです";
inline constexpr char kTimeoutRedDraws[] = "時間切れですが、黒方に詰ませる駒がないので引き分けです";
inline constexpr char kTimeoutBlackDraws[] = "時間切れですが、紅方に詰ませる駒がないので引き分けです";
inline constexpr char kPausedStatus[] = "一時停止中（ゲーム → 一時停止で再開）";
inline constexpr char kResignQuestion[] = "投了しますか？";
inline constexpr char kDiscardPosition[] = "現在の局面を破棄します";

// The levels by name, 入門 to 上級, as a kept game names its level.
inline constexpr const char* kLevelNames[] = {"入門", "初級", "中級", "上級"};

// Files and the games kept in them.
inline constexpr char kCannotOpenFile[] = "ファイルを開けません";
// Why a file could not be written, and what the window says while the games are not kept.
inline constexpr char kDiskFull[] = "ディスクがいっぱいです";
inline constexpr char kDiskReadOnly[] = "読み取り専用のディスクです";
inline constexpr char kWriteNotPermitted[] = "書き込みが許可されていません";
inline constexpr char kCannotKeepGame[] = "対局を保存できません（%1）";  // the reason
inline constexpr char kCannotKeepFinished[] = "終わった対局を残せません（%1）";
inline constexpr char kNothingToPlay[] = "終わった対局で、指せる局面がありません";
inline constexpr char kPlayerName[] = "あなた";
inline constexpr char kComputerName[] = "コンピュータ";
inline constexpr char kRedPlayerName[] = "赤";
inline constexpr char kBlackPlayerName[] = "黒";

// The games kept at their end, as their list shows them.
inline constexpr char kRedWon[] = "紅方勝ち";
inline constexpr char kBlackWon[] = "黒方勝ち";
inline constexpr char kDrawn[] = "引き分け";
inline constexpr char kUnfinished[] = "対局中";
inline constexpr char kUnreadable[] = "読めません";

// Setting up a position.
inline constexpr char kSetupRedToMove[] = "局面編集：紅方の番" SORVETA_FW SORVETA_FW;
inline constexpr char kSetupBlackToMove[] = "局面編集：黒方の番" SORVETA_FW SORVETA_FW;

// Outside engines, hints and analysis.
// The comment before an engine's line added to the record, then its verdict ("+0.35", "#3").
inline constexpr char kEngineLineComment[] = "読み筋 ";
inline constexpr char kEngineFallback[] = "\n内蔵のコンピュータが代わりに指します。";
inline constexpr char kAnalysisFallback[] = "\n内蔵の上級で検討を続けます。";
inline constexpr char kAnalysisDepth[] = "深さ ";
inline constexpr char kRedMates[] = "紅の詰み ";    // then the moves
inline constexpr char kBlackMates[] = "黒の詰み ";
inline constexpr char kMateMoves[] = "手";

// What the player is told when an outside engine lets the game down. %1 is the engine's name,
// %2 what it said.
inline constexpr char kEngineCannotStart[] = "エンジン「%1」を起動できません。";
inline constexpr char kEngineNoUci[] = "エンジン「%1」は UCI で応答しませんでした。";
inline constexpr char kEngineNoXiangqi[] = "エンジン「%1」は象棋（シャンチー）に対応していません。";
inline constexpr char kEngineCrashed[] = "エンジン「%1」が異常終了しました。";
inline constexpr char kEngineSilent[] = "エンジン「%1」が時間内に応答しませんでした。";
inline constexpr char kEngineNonsense[] = "エンジン「%1」が理解できない応答をしました（%2）。";
inline constexpr char kEngineIllegalMove[] = "エンジン「%1」が指せない手 %2 を返しました。";

// Why a position cannot be played from. {piece} stands for the piece's name, {point} for the
// point, {side} for 赤 or 黒, {file} for the file's numeral.
// A point as a screen reader says it: "五 十段 紅 帥", or "五 五段 空き".
inline constexpr char kRank[] = "段";
inline constexpr char kRedPiece[] = "紅";
inline constexpr char kBlackPiece[] = "黒";
inline constexpr char kEmptyPoint[] = "空き";

inline constexpr char kRedSide[] = "赤";
inline constexpr char kBlackSide[] = "黒";
inline constexpr char kNoGeneralText[] = "{side}の{piece}がありません";
inline constexpr char kExtraGeneralText[] = "{side}の{piece}が二枚以上あります（{point}）";
inline constexpr char kOutsidePalaceText[] = "{point}の{piece}が九宮の外にあります";
inline constexpr char kAdvisorText[] = "{point}の{piece}は自陣の九宮の斜めの線の上にしか置けません";
inline constexpr char kElephantText[] = "{point}の{piece}は{piece}の行けない点にあります";
inline constexpr char kBehindStartText[] = "{point}の{piece}は自陣の初期位置より後ろにあります";
inline constexpr char kWrongFileText[] = "{point}の{piece}は川を渡る前には立てない筋にあります";
inline constexpr char kTooManyText[] = "{side}の{piece}が多すぎます（{point}）";
inline constexpr char kFacingText[] = "帥と将が向かい合っています（{file}筋）";
inline constexpr char kInCheckText[] = "手番でない{side}の{piece}が取られる状態です（{point}）";

// What an empty record row shows: blanks over the widest line.
inline constexpr char kBlankRow[] = "                     ";  // 21 blanks

inline constexpr char kMoveSound[] = "QUELMO20.WAV";
inline constexpr char kCheckSound[] = "QUELMO21.WAV";
// The short tone of the byoyomi's last seconds (10, 5, 3, 2 and 1 left).
inline constexpr char kByoyomiSound[] = "byoyomi.wav";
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
inline constexpr char kPgnTooManyMoves[] = "変化を含めた指し手が多すぎます";
inline constexpr char kPgnTooDeep[] = "変化の入れ子が深すぎます";
inline constexpr char kPgnTruncated[] = "途中で切れています";
inline constexpr char kPgnDamaged[] = "ファイルが壊れています";
inline constexpr char kPgnEncoding[] = "文字コードが分かりません";
// A variation left out of a game opened (DroppedVariationsText): {line} its first move with its
// number, {n} and {token} the faulty half-move and its text; one line per variation.
inline constexpr char kDroppedIllegal[] = "変化（{line} から）の {n} 手目「{token}」は指せない手です。";
inline constexpr char kDroppedBadToken[] = "変化（{line} から）の {n} 手目「{token}」が読めません。";
inline constexpr char kDroppedAfterEnd[] =
    "変化（{line} から）の {n} 手目「{token}」は対局が終わった後の手です。";
inline constexpr char kDroppedOpensWithout[] = "この変化を除いて開きます。";
inline constexpr char kDroppedOpensWithoutAll[] = "これらの変化を除いて開きます。";
inline constexpr char kDroppedMore[] = "ほかに {n} 個の変化を除きます。";

}  // namespace sorveta::texts
