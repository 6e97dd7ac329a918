<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>About</name>
    <message>
        <source>Vuvoza [ﾊﾞｰｼﾞｮﾝ情報]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 プログラム: Vuvoza 開発チーム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本ソフトの使用による損害に作者は責任を負いません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ホームページ:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Accessible</name>
    <message>
        <source>タイトル画面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 段の盤</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選択なし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだ組: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1、定位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1、%2 段目のタイル</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ignoring %1 (see &apos;%2 --help&apos;)</source>
        <translation>%1 は無視します（&apos;%2 --help&apos; を参照）</translation>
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
        <translation>使い方: %1 [オプション] [コード]
番号付きの六角形タイルのパズル: 6 枚の組を回して、すべてのタイルを定位置に戻します。

オプション:
  -h, --help     このヘルプを表示して終了します。
  -v, --version  バージョンを表示して終了します。

コード（42JCK1S のような問題のコード）を与えると、最初に配る盤がその問題になります。
Qt 自身のオプション（-platform、-style、-display など）は Qt の定めるとおりに
働きます。ほかの引数は無視します。
</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>Shuffle(&amp;S)</source>
        <translation>シャッフル(&amp;S)</translation>
    </message>
    <message>
        <source>Undo(&amp;U)</source>
        <translation>一手戻す(&amp;U)</translation>
    </message>
    <message>
        <source>Redo(&amp;R)</source>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>Quit(&amp;Q)</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>Turn counter-clockwise</source>
        <translation>左回りに回す</translation>
    </message>
    <message>
        <source>Turn clockwise</source>
        <translation>右回りに回す</translation>
    </message>
    <message>
        <source>Point left</source>
        <translation>左の組へ</translation>
    </message>
    <message>
        <source>Point up</source>
        <translation>上の組へ</translation>
    </message>
    <message>
        <source>Point right</source>
        <translation>右の組へ</translation>
    </message>
    <message>
        <source>Point down</source>
        <translation>下の組へ</translation>
    </message>
    <message>
        <source>Hint(&amp;H)</source>
        <translation>ヒント(&amp;H)</translation>
    </message>
    <message>
        <source>Zoom in(&amp;I)</source>
        <translation>拡大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom out(&amp;O)</source>
        <translation>縮小(&amp;O)</translation>
    </message>
    <message>
        <source>Actual size(&amp;A)</source>
        <translation>等倍(&amp;A)</translation>
    </message>
    <message>
        <source>Full screen(&amp;F)</source>
        <translation>全画面表示(&amp;F)</translation>
    </message>
    <message>
        <source>Colour-safe tiles(&amp;C)</source>
        <translation>色覚に配慮した配色(&amp;C)</translation>
    </message>
    <message>
        <source>Keys(&amp;K)</source>
        <translation>キー操作(&amp;K)</translation>
    </message>
    <message>
        <source>(&amp;?)</source>
        <translation>(&amp;?)</translation>
    </message>
    <message>
        <source>Copy deal code(&amp;Y)</source>
        <translation>問題のコードを写す(&amp;Y)</translation>
    </message>
    <message>
        <source>Pause(&amp;P)</source>
        <translation>一時停止(&amp;P)</translation>
    </message>
    <message>
        <source>Statistics(&amp;T)</source>
        <translation>統計(&amp;T)</translation>
    </message>
    <message>
        <source>Clock(&amp;L)</source>
        <translation>時計(&amp;L)</translation>
    </message>
    <message>
        <source>Restart deal(&amp;E)</source>
        <translation>最初からやり直す(&amp;E)</translation>
    </message>
    <message>
        <source>Play a deal code(&amp;V)...</source>
        <translation>問題のコードで配る(&amp;V)...</translation>
    </message>
</context>
<context>
    <name>Completion</name>
    <message>
        <source>Vuvoza [完成]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成しました</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DealCode</name>
    <message>
        <source>There is no deal code to read.</source>
        <translation>読み取る問題のコードがありません。</translation>
    </message>
    <message>
        <source>Character %1 (&quot;%2&quot;) is not used in deal codes: they have only the digits and the letters A to Z without U.</source>
        <translation>%1 文字目（&quot;%2&quot;）は問題のコードに使われない文字です。使うのは数字と、U を除く A から Z です。</translation>
    </message>
    <message>
        <source>A deal code has 7, 11, 16 or 22 characters (for 4, 5, 6 or 7 rows); this one has %1.</source>
        <translation>問題のコードは 7、11、16、22 文字（4、5、6、7 段）ですが、これは %1 文字です。</translation>
    </message>
    <message>
        <source>This deal code does not add up: a character is mistyped, or two are swapped.</source>
        <translation>この問題のコードは合いません。打ち間違いか、2 文字の入れ替わりがあります。</translation>
    </message>
    <message>
        <source>This deal code was made by another version of Vuvoza.</source>
        <translation>この問題のコードは別の版の Vuvoza で作られました。</translation>
    </message>
    <message>
        <source>This deal code does not stand for any board.</source>
        <translation>この問題のコードはどの盤も表しません。</translation>
    </message>
    <message>
        <source>This deal code stands for a board that no turns can make: its tiles cannot be brought home.</source>
        <translation>この問題のコードは回して作れない盤を表します。タイルを定位置に戻せません。</translation>
    </message>
    <message>
        <source>This deal code stands for the solved board: there is nothing to play.</source>
        <translation>この問題のコードは完成した盤を表します。遊ぶところがありません。</translation>
    </message>
</context>
<context>
    <name>Keys</name>
    <message>
        <source>%1 段の盤</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シャッフル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一手戻す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>戻した手をやり直す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだ組を左回りに回す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだ組を右回りに回す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ポインタを左の組へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ポインタを上の組へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ポインタを右の組へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ポインタを下の組へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヒント: 完成へ一手回す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>縮小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等倍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全画面表示 (Esc で戻る)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この一覧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ポインタを組の上へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>その組を選ぶ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左ボタン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右ボタン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中ボタン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダブルクリック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同じ向きにもう一度回す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vuvoza [キー操作]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>配ったときの盤からやり直す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>問題のコードをクリップボードへ写す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>問題のコードを貼り付けて配る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一時停止 (P、クリックか Esc で戻る)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Backspace か %1 → %2 で問題を配ります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vuvoza: 問題を用意しています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>問題のコード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>配る問題のコードを入力してください:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このコードでは配れません。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>Game(&amp;G)</source>
        <translation>ゲーム(&amp;G)</translation>
    </message>
    <message>
        <source>Layers(&amp;L)</source>
        <translation>段数(&amp;L)</translation>
    </message>
    <message>
        <source>Deal(&amp;D)</source>
        <translation>配り方(&amp;D)</translation>
    </message>
    <message>
        <source>Classic(&amp;C)</source>
        <translation>通常(&amp;C)</translation>
    </message>
    <message>
        <source>Any board(&amp;A)</source>
        <translation>どの盤でも(&amp;A)</translation>
    </message>
    <message>
        <source>%1 turns from home</source>
        <translation>完成まで %1 手</translation>
    </message>
    <message>
        <source>%1 turns (any board on 6 and 7 rows)</source>
        <translation>%1 手（6 段と 7 段ではどの盤でも）</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message numerus="yes">
        <source>%n 手</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1で完成、新記録です（前の記録 %2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1で完成、新記録です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1で完成。ヒントを使った完成は記録されません。記録は %2（%3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1で完成。ヒントを使った完成は記録されません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1で完成、記録に並びました（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1で完成。記録は %2（%3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1で完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 段</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大きさ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最少手数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日付</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1。最短は %2 手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1。知られている最短は %2 手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 時間 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1、どの盤でも</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1、%2 手の問題</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n 日</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>遊んだ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最短時間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均手数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均時間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直近 5 回の平均手数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直近 5 回の平均時間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連続日数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最長連続日数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 段 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vuvoza [統計]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>その問題の最短</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直近 50 回: 棒は手数、黒い印は最短、線は時間</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>The sprite sheet could not be loaded: %1</source>
        <translation>スプライト画像を読み込めませんでした: %1</translation>
    </message>
</context>
</TS>
