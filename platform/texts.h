#pragma once

// What the platform's own services say to the player.
namespace sorveta::texts {

inline constexpr char kUnknownException[] = "不明な例外が発生しました";
// The help window when its document is missing; %1 is the file's name.
inline constexpr char kHelpMissing[] =
    "<h2>ヘルプを表示できません</h2>"
    "<p>ヘルプファイル <b>%1</b> が見つかりません。</p>"
    "<p>プログラムと同じフォルダ、またはインストール先のデータフォルダに"
    "置いてください。</p>";

}  // namespace sorveta::texts
