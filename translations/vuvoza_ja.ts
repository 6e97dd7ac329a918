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
        <source>Usage: %1 [options]
A puzzle of numbered hexagon tiles: turn groups of six until every tile is home.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.

Qt&apos;s own options (-platform, -style, -display and the others) work as Qt
defines them. Any other argument is ignored.
</source>
        <translation>使い方: %1 [オプション]
番号付きの六角形タイルのパズル: 6 枚の組を回して、すべてのタイルを定位置に戻します。

オプション:
  -h, --help     このヘルプを表示して終了します。
  -v, --version  バージョンを表示して終了します。

Qt 自身のオプション（-platform、-style、-display など）は Qt の定めるとおりに
働きます。ほかの引数は無視します。
</translation>
    </message>
    <message>
        <source>ignoring %1 (see &apos;%2 --help&apos;)</source>
        <translation>%1 は無視します（&apos;%2 --help&apos; を参照）</translation>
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
        <source>Records(&amp;E)</source>
        <translation>記録(&amp;E)</translation>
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
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Backspace か %1 → %2 で問題を配ります</source>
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
        <source>Vuvoza [記録]</source>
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
</context>
<context>
    <name>Startup</name>
    <message>
        <source>The sprite sheet could not be loaded: %1</source>
        <translation>スプライト画像を読み込めませんでした: %1</translation>
    </message>
</context>
</TS>
