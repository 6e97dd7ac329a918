<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>About</name>
    <message>
        <source>Vuvoza [ﾊﾞｰｼﾞｮﾝ情報]</source>
        <translation>Vuvoza [About]</translation>
    </message>
    <message>
        <source>本ソフトの使用による損害に作者は責任を負いません。</source>
        <translation>The authors accept no liability for any damage caused by the use of this software.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ホームページ:</source>
        <translation>Home page:</translation>
    </message>
    <message>
        <source>%1 プログラム: Vuvoza 開発チーム</source>
        <translation>%1  Program: The Vuvoza team</translation>
    </message>
</context>
<context>
    <name>Accessible</name>
    <message>
        <source>タイトル画面</source>
        <translation>Title screen</translation>
    </message>
    <message>
        <source>%1 段の盤</source>
        <translation>Board of %1 rows</translation>
    </message>
    <message>
        <source>完成しました</source>
        <translation>Solved!</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>選択なし</source>
        <translation>No group selected</translation>
    </message>
    <message>
        <source>選んだ組: %1</source>
        <translation>Selected group: %1</translation>
    </message>
    <message>
        <source>%1、定位置</source>
        <translation>%1, home</translation>
    </message>
    <message>
        <source>%1、%2 段目のタイル</source>
        <translation>%1, belongs to row %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ignoring %1 (see &apos;%2 --help&apos;)</source>
        <translation>ignoring %1 (see &apos;%2 --help&apos;)</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [CODE]
A puzzle of numbered hexagon tiles: turn groups of six until every tile is home.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.

CODE, a deal code such as 42JCK1S, deals its board at the first deal.
Qt&apos;s own options (-platform, -style, -display and the others) work as Qt
defines them. Any other argument is ignored.
</source>
        <translation>Usage: %1 [options] [CODE]
A puzzle of numbered hexagon tiles: turn groups of six until every tile is home.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.

CODE, a deal code such as 42JCK1S, deals its board at the first deal.
Qt&apos;s own options (-platform, -style, -display and the others) work as Qt
defines them. Any other argument is ignored.
</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>Shuffle(&amp;S)</source>
        <translation>&amp;Shuffle</translation>
    </message>
    <message>
        <source>Quit(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Turn counter-clockwise</source>
        <translation>Turn counter-clockwise</translation>
    </message>
    <message>
        <source>Turn clockwise</source>
        <translation>Turn clockwise</translation>
    </message>
    <message>
        <source>Point left</source>
        <translation>Point left</translation>
    </message>
    <message>
        <source>Point up</source>
        <translation>Point up</translation>
    </message>
    <message>
        <source>Point right</source>
        <translation>Point right</translation>
    </message>
    <message>
        <source>Point down</source>
        <translation>Point down</translation>
    </message>
    <message>
        <source>(&amp;?)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Hint(&amp;H)</source>
        <translation>&amp;Hint</translation>
    </message>
    <message>
        <source>Zoom in(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>Zoom out(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>Actual size(&amp;A)</source>
        <translation>&amp;Actual Size</translation>
    </message>
    <message>
        <source>Full screen(&amp;F)</source>
        <translation>&amp;Full Screen</translation>
    </message>
    <message>
        <source>Keys(&amp;K)</source>
        <translation>&amp;Keys</translation>
    </message>
    <message>
        <source>Colour-safe tiles(&amp;C)</source>
        <translation>&amp;Colour-safe tiles</translation>
    </message>
    <message>
        <source>Undo(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Redo(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Pause(&amp;P)</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Statistics(&amp;T)</source>
        <translation>S&amp;tatistics</translation>
    </message>
    <message>
        <source>Clock(&amp;L)</source>
        <translation>C&amp;lock</translation>
    </message>
    <message>
        <source>Restart deal(&amp;E)</source>
        <translation>R&amp;estart deal</translation>
    </message>
    <message>
        <source>Copy deal code(&amp;Y)</source>
        <translation>Cop&amp;y deal code</translation>
    </message>
    <message>
        <source>Play a deal code(&amp;V)...</source>
        <translation>Play a deal code...</translation>
    </message>
</context>
<context>
    <name>Completion</name>
    <message>
        <source>Vuvoza [完成]</source>
        <translation>Vuvoza [Solved]</translation>
    </message>
    <message>
        <source>完成しました</source>
        <translation>Every tile is home!</translation>
    </message>
</context>
<context>
    <name>DealCode</name>
    <message>
        <source>There is no deal code to read.</source>
        <translation>There is no deal code to read.</translation>
    </message>
    <message>
        <source>Character %1 (&quot;%2&quot;) is not used in deal codes: they have only the digits and the letters A to Z without U.</source>
        <translation>Character %1 (&quot;%2&quot;) is not used in deal codes: they have only the digits and the letters A to Z without U.</translation>
    </message>
    <message>
        <source>A deal code has 7, 11, 16 or 22 characters (for 4, 5, 6 or 7 rows); this one has %1.</source>
        <translation>A deal code has 7, 11, 16 or 22 characters (for 4, 5, 6 or 7 rows); this one has %1.</translation>
    </message>
    <message>
        <source>This deal code does not add up: a character is mistyped, or two are swapped.</source>
        <translation>This deal code does not add up: a character is mistyped, or two are swapped.</translation>
    </message>
    <message>
        <source>This deal code was made by another version of Vuvoza.</source>
        <translation>This deal code was made by another version of Vuvoza.</translation>
    </message>
    <message>
        <source>This deal code does not stand for any board.</source>
        <translation>This deal code does not stand for any board.</translation>
    </message>
    <message>
        <source>This deal code stands for a board that no turns can make: its tiles cannot be brought home.</source>
        <translation>This deal code stands for a board that no turns can make: its tiles cannot be brought home.</translation>
    </message>
    <message>
        <source>This deal code stands for the solved board: there is nothing to play.</source>
        <translation>This deal code stands for the solved board: there is nothing to play.</translation>
    </message>
</context>
<context>
    <name>Keys</name>
    <message>
        <source>シャッフル</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>%1 段の盤</source>
        <translation>A board of %1 rows</translation>
    </message>
    <message>
        <source>選んだ組を左回りに回す</source>
        <translation>Turn the group counter-clockwise</translation>
    </message>
    <message>
        <source>選んだ組を右回りに回す</source>
        <translation>Turn the group clockwise</translation>
    </message>
    <message>
        <source>ポインタを左の組へ</source>
        <translation>Point at the group to the left</translation>
    </message>
    <message>
        <source>ポインタを上の組へ</source>
        <translation>Point at the group above</translation>
    </message>
    <message>
        <source>ポインタを右の組へ</source>
        <translation>Point at the group to the right</translation>
    </message>
    <message>
        <source>ポインタを下の組へ</source>
        <translation>Point at the group below</translation>
    </message>
    <message>
        <source>ヒント: 完成へ一手回す</source>
        <translation>Hint: one turn towards the solution</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>等倍</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>全画面表示 (Esc で戻る)</source>
        <translation>Full screen (Esc goes back)</translation>
    </message>
    <message>
        <source>この一覧</source>
        <translation>This list</translation>
    </message>
    <message>
        <source>ポインタを組の上へ</source>
        <translation>Pointer over a group</translation>
    </message>
    <message>
        <source>その組を選ぶ</source>
        <translation>Select it</translation>
    </message>
    <message>
        <source>左ボタン</source>
        <translation>Left button</translation>
    </message>
    <message>
        <source>右ボタン</source>
        <translation>Right button</translation>
    </message>
    <message>
        <source>中ボタン</source>
        <translation>Middle button</translation>
    </message>
    <message>
        <source>ダブルクリック</source>
        <translation>Double click</translation>
    </message>
    <message>
        <source>同じ向きにもう一度回す</source>
        <translation>Turn it once more the same way</translation>
    </message>
    <message>
        <source>Vuvoza [キー操作]</source>
        <translation>Vuvoza [Keys]</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>一手戻す</source>
        <translation>Take back the last turn</translation>
    </message>
    <message>
        <source>戻した手をやり直す</source>
        <translation>Play again the turn taken back</translation>
    </message>
    <message>
        <source>配ったときの盤からやり直す</source>
        <translation>Start the deal again as it was dealt</translation>
    </message>
    <message>
        <source>問題のコードをクリップボードへ写す</source>
        <translation>Copy the deal&apos;s code to the clipboard</translation>
    </message>
    <message>
        <source>問題のコードを貼り付けて配る</source>
        <translation>Deal the board of a pasted or typed code</translation>
    </message>
    <message>
        <source>一時停止 (P、クリックか Esc で戻る)</source>
        <translation>Pause (P, a click or Esc to go on)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Backspace か %1 → %2 で問題を配ります</source>
        <translation>Backspace or %1 → %2 deals a puzzle</translation>
    </message>
    <message>
        <source>Vuvoza: 問題を用意しています…</source>
        <translation>Vuvoza: preparing a deal…</translation>
    </message>
    <message>
        <source>問題のコード</source>
        <translation>Deal code</translation>
    </message>
    <message>
        <source>配る問題のコードを入力してください:</source>
        <translation>Type or paste the code of the deal to play:</translation>
    </message>
    <message>
        <source>このコードでは配れません。</source>
        <translation>This code cannot be dealt.</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>Game(&amp;G)</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>Layers(&amp;L)</source>
        <translation>&amp;Layers</translation>
    </message>
    <message>
        <source>Deal(&amp;D)</source>
        <translation>&amp;Deal</translation>
    </message>
    <message>
        <source>Classic(&amp;C)</source>
        <translation>&amp;Classic</translation>
    </message>
    <message>
        <source>Any board(&amp;A)</source>
        <translation>&amp;Any board</translation>
    </message>
    <message>
        <source>%1 turns from home</source>
        <translation>%1 turns from home</translation>
    </message>
    <message>
        <source>%1 turns (any board on 6 and 7 rows)</source>
        <translation>%1 turns (any board on 6 and 7 rows)</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message numerus="yes">
        <source>%n 手</source>
        <translation>
            <numerusform>%n turn</numerusform>
            <numerusform>%n turns</numerusform>
        </translation>
    </message>
    <message>
        <source>%1で完成、新記録です（前の記録 %2）</source>
        <translation>Solved in %1: a new record (it was %2).</translation>
    </message>
    <message>
        <source>%1で完成、新記録です</source>
        <translation>Solved in %1: a new record.</translation>
    </message>
    <message>
        <source>%1で完成。ヒントを使った完成は記録されません。記録は %2（%3）</source>
        <translation>Solved in %1. Solves with a hint are not recorded; the record is %2 (%3).</translation>
    </message>
    <message>
        <source>%1で完成。ヒントを使った完成は記録されません</source>
        <translation>Solved in %1. Solves with a hint are not recorded.</translation>
    </message>
    <message>
        <source>%1で完成。記録は %2（%3）</source>
        <translation>Solved in %1. The record is %2 (%3).</translation>
    </message>
    <message>
        <source>%1で完成</source>
        <translation>Solved in %1.</translation>
    </message>
    <message>
        <source>%1 段</source>
        <translation>%1 rows</translation>
    </message>
    <message>
        <source>大きさ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>最少手数</source>
        <translation>Fewest turns</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1で完成、記録に並びました（%2）</source>
        <translation>Solved in %1, equalling the record (%2).</translation>
    </message>
    <message>
        <source>%1。最短は %2 手</source>
        <translation>%1 Shortest way: %2.</translation>
    </message>
    <message>
        <source>%1。知られている最短は %2 手</source>
        <translation>%1 Best known way: %2.</translation>
    </message>
    <message>
        <source>%1、どの盤でも</source>
        <translation>%1, any board</translation>
    </message>
    <message>
        <source>%1、%2 手の問題</source>
        <translation>%1, %2 turns from home</translation>
    </message>
    <message>
        <source>その問題の最短</source>
        <translation>Its deal&apos;s shortest</translation>
    </message>
    <message numerus="yes">
        <source>%n 日</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message>
        <source>遊んだ</source>
        <translation>Played</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Solved</translation>
    </message>
    <message>
        <source>最短時間</source>
        <translation>Best time</translation>
    </message>
    <message>
        <source>平均手数</source>
        <translation>Mean turns</translation>
    </message>
    <message>
        <source>平均時間</source>
        <translation>Mean time</translation>
    </message>
    <message>
        <source>直近 5 回の平均手数</source>
        <translation>Mean turns of the last 5</translation>
    </message>
    <message>
        <source>直近 5 回の平均時間</source>
        <translation>Mean time of the last 5</translation>
    </message>
    <message>
        <source>連続日数</source>
        <translation>Days in a row</translation>
    </message>
    <message>
        <source>最長連続日数</source>
        <translation>Most days in a row</translation>
    </message>
    <message>
        <source>通常</source>
        <translation>classic</translation>
    </message>
    <message>
        <source>%1 段 · %2</source>
        <translation>%1 rows · %2</translation>
    </message>
    <message>
        <source>Vuvoza [統計]</source>
        <translation>Vuvoza [Statistics]</translation>
    </message>
    <message>
        <source>直近 50 回: 棒は手数、黒い印は最短、線は時間</source>
        <translation>The last 50 solves: bars are turns, black marks the shortest way, the line the time</translation>
    </message>
    <message>
        <source>%1 時間 %2</source>
        <translation>%1 Time: %2.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>The sprite sheet could not be loaded: %1</source>
        <translation>The sprite sheet could not be loaded: %1</translation>
    </message>
</context>
</TS>
