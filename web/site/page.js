// The page around the module: the canvas and its scale, the menu bar and the
// dialogs, the pointer, the keys and touch, the frame clock, the page's one
// stored entry and the hint worker. The game itself is the module's.
"use strict";

(() => {
  const W = 192, H = 152;
  const kFrameMs = 30;
  // The one stored entry: a version and the store's "Section/Key" values.
  const kStoreKey = "vuvoza.v1";
  const kStoreVersion = 1;
  const kLongPressMs = 500;

  // Command numbers of page.cpp.
  const C = {
    shuffle: 0, undo: 1, redo: 2, hint: 3, size4: 4, turnLeft: 8, turnRight: 9,
    leaveTitle: 10, stepLeft: 11, stepUp: 12, stepRight: 13, stepDown: 14, underPointer: 15,
  };

  // --- Texts: the source texts for Japanese, English otherwise -------------
  const texts = self.vuvozaTexts;
  const language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  const japanese = /^ja\b/i.test(language);
  document.documentElement.lang = japanese ? "ja" : "en";
  const tr = (context, source) => {
    if (japanese) return source;
    const t = texts.english[context] && texts.english[context][source];
    return typeof t === "string" ? t : source;
  };
  const turns = (n) => {
    if (japanese) return "%n 手".replace("%n", n);
    const forms = texts.english.Records["%n 手"];
    return (n === 1 ? forms[0] : forms[1]).replace("%n", n);
  };
  const arg = (text, ...values) =>
    text.replace(/%(\d)/g, (m, i) => (values[i - 1] !== undefined ? values[i - 1] : m));
  // A caption with its access key: "Game(&G)" or "&Game".
  const caption = (text) => {
    const at = text.indexOf("&");
    if (at < 0 || at + 1 >= text.length) return { text, key: null, at: -1 };
    return { text: text.slice(0, at) + text.slice(at + 1), key: text[at + 1].toLowerCase(), at };
  };
  const captionNode = (c) => {
    const span = document.createElement("span");
    if (c.at < 0) { span.textContent = c.text; return span; }
    span.append(c.text.slice(0, c.at));
    const u = document.createElement("u");
    u.textContent = c.text[c.at];
    span.append(u, c.text.slice(c.at + 1));
    return span;
  };

  // --- The stored entry ------------------------------------------------------
  // Anything but this version's shape counts as nothing stored; the values
  // themselves are judged by the module as the desktop judges its file.
  const readStore = () => {
    try {
      const entry = JSON.parse(localStorage.getItem(kStoreKey));
      if (!entry || entry.version !== kStoreVersion || typeof entry.values !== "object" ||
          entry.values === null || Array.isArray(entry.values)) return {};
      const values = {};
      for (const [k, v] of Object.entries(entry.values)) if (typeof v === "string") values[k] = v;
      return values;
    } catch (e) {
      return {};
    }
  };
  const values = readStore();
  const writeStore = () => {
    // A page whose storage is full or refused loses what it would have kept.
    try {
      localStorage.setItem(kStoreKey, JSON.stringify({ version: kStoreVersion, values }));
    } catch (e) { /* nothing kept */ }
  };

  const canvas = document.getElementById("board");
  const ctx = canvas.getContext("2d", { alpha: false });
  const test = (self.vuvozaPage = {
    frames: [], firstPicture: null, ready: null, answers: 0, prepared: [],
    // The tests lengthen the hold so that a tap is a tap however slowly its
    // release comes.
    longPressMs: kLongPressMs,
  });

  let M = null;
  let pixels = 0;
  let image = null;
  const state = () => {
    const at = M._vz_state() >> 2;
    const w = M.HEAP32.subarray(at, at + 15);
    return {
      rows: w[0], canUndo: !!w[1], canRedo: !!w[2], canHint: !!w[3], completionOpen: !!w[4],
      phase: w[5], selection: w[6] ? { slot: w[7], row: w[8] } : null, moveCount: w[9],
      solveKind: w[10], solveTurns: w[11], recordTurns: w[12], earlierTurns: w[13],
      animating: !!w[14],
    };
  };
  test.state = state;

  // --- Frame clock: each frame drawn at its slot, counted from the start -----
  // A task armed for each slot from the clock, rather than the display's
  // frames: at 60 Hz those come up to 16.7 ms after a 30 ms slot. The canvas
  // drawn at the slot is shown on the display's next frame, as any drawing is.
  // Chromium wakes a chain of timeouts each armed from the last only on a
  // coarse tick (frames came 3.5 ms late); a delayed task of high priority,
  // or a timeout armed from a message where there is none, is woken on time.
  // A task is never woken early but a busy machine wakes it a few
  // milliseconds late, so it is aimed this much before its slot.
  const kFrameLeadMs = 2;
  const timer = { running: false, start: 0, slot: 1, armed: 0 };
  const slotTime = () => timer.start + timer.slot * kFrameMs;
  const untilDue = () => Math.max(0, slotTime() - kFrameLeadMs - performance.now());
  const hop = new MessageChannel();
  hop.port1.onmessage = (e) => setTimeout(() => tick(e.data), untilDue());
  const arm = () => {
    // Only the latest arming draws: a stopped or restarted clock's task is stale.
    const armed = ++timer.armed;
    if (self.scheduler && scheduler.postTask)
      scheduler.postTask(() => tick(armed), { delay: untilDue(), priority: "user-blocking" });
    else hop.port2.postMessage(armed);
  };
  const tick = (armed) => {
    if (armed !== timer.armed || !timer.running) return;
    const now = performance.now();
    // A late task catches up: every slot due gets its frame, so the turn ends
    // when its last slot comes and lateness never carries to the next slot.
    while (timer.running && now >= slotTime() - kFrameLeadMs) {
      test.frames.push(now - slotTime());
      timer.slot++;
      M._vz_next_frame();
    }
    if (timer.running && armed === timer.armed) arm();
  };

  // --- The module's hooks ----------------------------------------------------
  let hintWorker = null;
  let hintAsked = 0;
  const page = {
    present(x, y, w, h) {
      if (!image || image.data.buffer !== M.HEAPU8.buffer)
        image = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, pixels, W * H * 4), W, H);
      ctx.putImageData(image, 0, 0, x, y, w, h);
      if (test.firstPicture === null) test.firstPicture = performance.now();
    },
    pointerShape(crosshair) { canvas.classList.toggle("crosshair", !!crosshair); },
    completion() { openCompletion(); },
    frameTimer(running) {
      timer.running = !!running;
      timer.armed++;
      if (running) {
        timer.start = performance.now();
        timer.slot = 1;
        arm();
      }
    },
    storeSet(key, value) { values[key] = value; writeStore(); },
    storeRemove(key) { delete values[key]; writeStore(); },
    hintPrepare(rows) { worker().postMessage({ prepare: rows }); },
    hintRequest(words) { worker().postMessage({ id: ++hintAsked, position: words }); },
    changed(board, rows, commands, solved) {
      if (rows) markSize();
      if (solved && records.open) fillRecords();
      if (commands || rows || board) updateMenus();
    },
  };
  const worker = () => {
    if (!hintWorker) {
      hintWorker = new Worker("hint_worker.js");
      hintWorker.onmessage = (e) => {
        if (e.data.prepared) { test.prepared.push(e.data); return; }
        // Only the latest request's answer is the one the game waits for.
        if (e.data.id !== hintAsked) return;
        test.answers++;
        M._vz_hint_answer(e.data.answer);
      };
    }
    return hintWorker;
  };

  // --- Scale: the largest whole factor of device pixels that fits ------------
  let factor = 1;  // device pixels per picture pixel
  let zoomChoice = null;  // the player's, in factors; null follows the page
  const largestFactor = () => {
    const ratio = window.devicePixelRatio || 1;
    const bar = document.getElementById("menubar").offsetHeight;
    const fit = Math.floor(Math.min(innerWidth * ratio / W, (innerHeight - bar) * ratio / H));
    return Math.max(1, fit);
  };
  const fitCanvas = () => {
    const ratio = window.devicePixelRatio || 1;
    const largest = largestFactor();
    factor = zoomChoice === null ? largest : Math.min(zoomChoice, largest);
    canvas.style.width = `${(W * factor) / ratio}px`;
    canvas.style.height = `${(H * factor) / ratio}px`;
  };
  const zoom = (step) => {
    const largest = largestFactor();
    if (step === 0) zoomChoice = 1;
    else zoomChoice = Math.max(1, Math.min(largest, factor + step));
    values["Property/Zoom"] = String(zoomChoice);
    writeStore();
    fitCanvas();
  };

  // --- Menus -----------------------------------------------------------------
  const menubar = document.getElementById("menubar");
  const items = {};
  let openMenu = null;
  const colourSafe = { on: values["Property/ColourSafeTiles"] === "true" };
  const closeMenus = () => {
    for (const m of menubar.querySelectorAll(".menu")) {
      m.classList.remove("open");
      m.querySelector("ul").hidden = true;
    }
    openMenu = null;
  };
  const open = (menu) => {
    closeMenus();
    // Opening a menu leaves the title screen first, as on the desktop.
    M._vz_command(C.leaveTitle);
    updateMenus();
    menu.classList.add("open");
    const list = menu.querySelector("ul");
    list.hidden = false;
    openMenu = menu;
    const first = list.querySelector("button:not(:disabled)");
    if (first) first.focus();
  };
  const menu = (text, entries) => {
    const box = document.createElement("div");
    box.className = "menu";
    const c = caption(text);
    const head = document.createElement("button");
    head.append(captionNode(c));
    head.dataset.key = c.key;
    head.setAttribute("aria-haspopup", "true");
    head.addEventListener("click", () => (openMenu === box ? closeMenus() : open(box)));
    const list = document.createElement("ul");
    list.setAttribute("role", "menu");
    list.hidden = true;
    for (const e of entries) {
      const li = document.createElement("li");
      if (e === "-") { li.append(document.createElement("hr")); list.append(li); continue; }
      const b = document.createElement("button");
      const ec = caption(e.text);
      b.append(captionNode(ec));
      b.dataset.key = ec.key || e.key || "";
      b.setAttribute("role", e.check ? "menuitemcheckbox" : "menuitem");
      if (e.keys) {
        const k = document.createElement("span");
        k.className = "keys";
        k.textContent = e.keys;
        b.append(k);
      }
      b.addEventListener("click", () => { closeMenus(); e.run(); canvas.focus(); });
      items[e.id] = b;
      li.append(b);
      list.append(li);
    }
    box.append(head, list);
    menubar.append(box);
    return box;
  };
  const run = (command) => M._vz_command(command);
  const buildMenus = () => {
    const t = (s) => tr("Commands", s);
    menu(tr("Menus", "Game(&G)"), [
      { id: "shuffle", text: t("Shuffle(&S)"), keys: "Backspace", run: () => run(C.shuffle) },
      { id: "undo", text: t("Undo(&U)"), keys: "Ctrl+Z", run: () => run(C.undo) },
      { id: "redo", text: t("Redo(&R)"), keys: "Ctrl+Shift+Z", run: () => run(C.redo) },
      { id: "hint", text: t("Hint(&H)"), keys: "H", run: () => run(C.hint) },
      { id: "records", text: t("Records(&E)"), run: () => openRecords() },
      "-",
      { id: "zoomIn", text: t("Zoom in(&I)"), keys: "Ctrl++", run: () => zoom(1) },
      { id: "zoomOut", text: t("Zoom out(&O)"), keys: "Ctrl+-", run: () => zoom(-1) },
      { id: "zoomReset", text: t("Actual size(&A)"), keys: "Ctrl+0", run: () => zoom(0) },
      "-",
      { id: "colourSafe", check: true, text: t("Colour-safe tiles(&C)"),
        run: () => setColourSafe(!colourSafe.on, true) },
      "-",
      { id: "keys", text: t("Keys(&K)"), keys: "F1", run: () => openKeys() },
    ]);
    menu(tr("Menus", "Layers(&L)"), [4, 5, 6, 7].map((n) => ({
      id: `size${n}`, check: true, text: `${n}`, key: `${n}`, keys: `${n}`, run: () => run(C.size4 + n - 4),
    })));
    const about = document.createElement("button");
    const c = caption(tr("Commands", "(&?)"));
    about.append(captionNode(c));
    about.dataset.key = c.key;
    about.id = "about-command";
    about.addEventListener("click", () => { closeMenus(); openAbout(); });
    menubar.append(about);
  };
  const markSize = () => {
    const rows = state().rows;
    for (let n = 4; n <= 7; n++) items[`size${n}`].setAttribute("aria-checked", String(n === rows));
  };
  // What a screen reader is told of the board: its name, the counter and a
  // completion, in the desktop's accessible texts.
  const describe = () => {
    const s = state();
    const a = (x) => tr("Accessible", x);
    const parts = s.phase === 0 ? [a("タイトル画面")]
      : [arg(a("%1 段の盤"), s.rows), `${a("手数")}: ${s.moveCount}`];
    if (s.phase !== 0 && s.completionOpen) parts.push(a("完成しました"));
    canvas.setAttribute("aria-label", parts.join(", "));
  };
  const updateMenus = () => {
    describe();
    const s = state();
    items.undo.disabled = !s.canUndo;
    items.redo.disabled = !s.canRedo;
    items.colourSafe.setAttribute("aria-checked", String(colourSafe.on));
    markSize();
  };
  const setColourSafe = (on, store) => {
    colourSafe.on = on;
    M._vz_colour_safe(on ? 1 : 0);
    if (store) { values["Property/ColourSafeTiles"] = on ? "true" : "false"; writeStore(); }
    updateMenus();
  };

  // --- Dialogs -----------------------------------------------------------------
  const about = document.getElementById("about");
  const completion = document.getElementById("completion");
  const records = document.getElementById("records");
  const keys = document.getElementById("keys");
  // The key table as the desktop's Keys window lists it, with the page's keys.
  const fillKeys = () => {
    const k = (x) => tr("Keys", x);
    keys.querySelector(".caption").textContent = k("Vuvoza [キー操作]");
    keys.querySelector(".ok").textContent = k("OK");
    const rows = [
      [k("シャッフル"), "Backspace"], [k("一手戻す"), "Ctrl+Z"],
      [k("戻した手をやり直す"), "Ctrl+Shift+Z, Ctrl+Y"],
      ...[4, 5, 6, 7].map((n) => [arg(k("%1 段の盤"), n), `${n}`]),
      [k("選んだ組を左回りに回す"), "Delete"], [k("選んだ組を右回りに回す"), "Page Down"],
      [k("ポインタを左の組へ"), "←"], [k("ポインタを上の組へ"), "↑"],
      [k("ポインタを右の組へ"), "→"], [k("ポインタを下の組へ"), "↓"],
      [k("ヒント: 完成へ一手回す"), "H"], [k("拡大"), "Ctrl++"], [k("縮小"), "Ctrl+-"],
      [k("等倍"), "Ctrl+0"], [k("この一覧"), "F1"],
      [k("その組を選ぶ"), k("ポインタを組の上へ")],
      [k("選んだ組を左回りに回す"), k("左ボタン")], [k("選んだ組を右回りに回す"), k("右ボタン")],
      [k("選んだ組を左回りに回す"), k("中ボタン")], [k("同じ向きにもう一度回す"), k("ダブルクリック")],
    ];
    const body = keys.querySelector("tbody");
    body.replaceChildren();
    for (const row of rows) {
      const line = document.createElement("tr");
      for (const text of row) {
        const td = document.createElement("td");
        td.textContent = text;
        line.append(td);
      }
      body.append(line);
    }
  };
  const openKeys = () => { fillKeys(); if (!keys.open) keys.showModal(); };
  keys.querySelector(".ok").addEventListener("click", () => keys.close());
  keys.addEventListener("close", () => canvas.focus());
  const fillDialogs = () => {
    const a = (s) => tr("About", s);
    about.querySelector(".caption").textContent = a("Vuvoza [ﾊﾞｰｼﾞｮﾝ情報]");
    about.querySelector(".version").textContent = `Vuvoza ${texts.version}`;
    about.querySelector(".description").textContent =
      arg(a("%1 プログラム: Vuvoza 開発チーム"), texts.released);
    about.querySelector(".disclaimer").textContent =
      a("本ソフトの使用による損害に作者は責任を負いません。");
    about.querySelector(".ok").textContent = a("OK");
    about.querySelector(".home-caption").textContent = a("ホームページ:");
    const link = about.querySelector(".home-link");
    link.textContent = texts.homePage;
    link.href = texts.homePage;
    completion.querySelector(".caption").textContent = tr("Completion", "Vuvoza [完成]");
    completion.querySelector(".message").textContent = tr("Completion", "完成しました");
    completion.querySelector(".ok").textContent = "OK";
  };
  const openAbout = () => { if (!about.open) about.showModal(); };
  // The records per size, as the module reads them from the store; a dash
  // for a size without one, in every language.
  const fillRecords = () => {
    const r = (x) => tr("Records", x);
    records.querySelector(".caption").textContent = r("Vuvoza [記録]");
    const heads = records.querySelectorAll("th");
    [r("大きさ"), r("最少手数"), r("日付")].forEach((text, i) => { heads[i].textContent = text; });
    records.querySelector(".ok").textContent = r("OK");
    const body = records.querySelector("tbody");
    body.replaceChildren();
    for (let rows = 4; rows <= 7; rows++) {
      const kept = M.UTF8ToString(M._vz_record(rows));
      const [n, date] = kept ? kept.split(":") : [];
      const tr_ = document.createElement("tr");
      for (const text of [arg(r("%1 段"), rows), kept ? turns(Number(n)) : "—", kept ? date : "—"]) {
        const td = document.createElement("td");
        td.textContent = text;
        tr_.append(td);
      }
      body.append(tr_);
    }
  };
  const openRecords = () => { fillRecords(); if (!records.open) records.showModal(); };
  records.querySelector(".ok").addEventListener("click", () => records.close());
  records.addEventListener("close", () => canvas.focus());
  about.querySelector(".ok").addEventListener("click", () => about.close());
  about.addEventListener("close", () => canvas.focus());
  // The line under the message: how the solve was judged against the record.
  const completionLine = (s) => {
    const r = (x) => tr("Records", x);
    const t = turns(s.solveTurns);
    const date = M.UTF8ToString(M._vz_record_date());
    switch (s.solveKind) {
      case 0:
        return s.earlierTurns ? arg(r("%1で完成、新記録です（前の記録 %2）"), t, turns(s.earlierTurns))
                              : arg(r("%1で完成、新記録です"), t);
      case 2:
        return s.recordTurns
          ? arg(r("%1で完成。ヒントを使った完成は記録されません。記録は %2（%3）"), t,
                turns(s.recordTurns), date)
          : arg(r("%1で完成。ヒントを使った完成は記録されません"), t);
      case 1: case 3:
        return s.recordTurns ? arg(r("%1で完成。記録は %2（%3）"), t, turns(s.recordTurns), date)
                             : arg(r("%1で完成"), t);
      default: return "";
    }
  };
  const openCompletion = () => {
    completion.querySelector(".line").textContent = completionLine(state());
    if (!completion.open) completion.showModal();
  };
  completion.querySelector(".ok").addEventListener("click", () => completion.close());
  completion.addEventListener("close", () => { M._vz_dismiss(); canvas.focus(); });

  // --- Pointer, buttons and touch ----------------------------------------------
  const toClient = (e) => {
    const r = canvas.getBoundingClientRect();
    return [((e.clientX - r.left) * W) / r.width, ((e.clientY - r.top) * H) / r.height];
  };
  const pointTo = (e) => { const [x, y] = toClient(e); M._vz_pointer(x, y); };
  const selectionKey = () => { const s = state().selection; return s ? `${s.slot},${s.row}` : ""; };
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("mousemove", (e) => pointTo(e));
  canvas.addEventListener("mouseleave", () => M._vz_pointer_gone());
  canvas.addEventListener("mousedown", (e) => {
    // The middle button turns counter-clockwise, as on the desktop.
    if (e.button > 2) return;
    e.preventDefault();
    canvas.focus();
    closeMenus();
    pointTo(e);
    // The second press of a double click turns by its own button, as on the
    // desktop, where it comes as a double click rather than a press.
    if (e.detail >= 2 && e.detail % 2 === 0) M._vz_double(e.button === 2 ? 1 : 0);
    else M._vz_press(e.button === 2 ? 1 : 0);
  });
  // Touch and pen, by their pointer events; preventing the default keeps the
  // browser's mouse events that would follow from pressing a second time.
  const touches = new Map();
  let gesture = null;
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "mouse") return;
    e.preventDefault();
    canvas.focus();
    closeMenus();
    if (e.pointerType === "pen") {
      pointTo(e);
      M._vz_press(e.button === 2 || (e.buttons & 2) ? 1 : 0);
      return;
    }
    touches.set(e.pointerId, e);
    if (touches.size === 1) {
      // The group under the finger is lifted at once: it shows what a long
      // press will turn.
      pointTo(e);
      gesture = { group: selectionKey(), two: false, done: false, off: false, timer: 0 };
      gesture.timer = setTimeout(() => {
        if (!gesture || gesture.done || gesture.off || gesture.two) return;
        gesture.done = true;
        M._vz_press(1);
      }, test.longPressMs);
    } else if (gesture && touches.size === 2) {
      gesture.two = true;
      clearTimeout(gesture.timer);
    }
  });
  canvas.addEventListener("pointermove", (e) => {
    if (e.pointerType === "mouse") return;
    if (e.pointerType === "pen") { pointTo(e); return; }
    if (!touches.has(e.pointerId) || !gesture) return;
    if (touches.keys().next().value !== e.pointerId) return;
    pointTo(e);
    // A touch that slides off its group turns nothing.
    if (selectionKey() !== gesture.group) { gesture.off = true; clearTimeout(gesture.timer); }
  });
  const touchEnd = (e, cancelled) => {
    if (!touches.has(e.pointerId)) return;
    touches.delete(e.pointerId);
    if (!gesture || touches.size > 0) return;
    const g = gesture;
    gesture = null;
    clearTimeout(g.timer);
    if (cancelled || g.done || g.off || g.group === "") return;
    if (selectionKey() !== g.group) return;
    M._vz_press(g.two ? 1 : 0);
  };
  canvas.addEventListener("pointerup", (e) => { if (e.pointerType === "touch") touchEnd(e, false); });
  canvas.addEventListener("pointercancel", (e) => { if (e.pointerType === "touch") touchEnd(e, true); });

  // --- Keys --------------------------------------------------------------------
  // The desktop's key table, in its order: the first match acts.
  const keyOf = (e) => {
    const c = e.code;
    if (/^(Shift|Control|Alt|Meta|OS|CapsLock|NumLock|AltGraph)/.test(c) ||
        ["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock", "NumLock"].includes(e.key))
      return "modifier";
    const digit = /^(Digit|Numpad)([0-9])$/.exec(c);
    if (digit) return `d${digit[2]}`;
    switch (c) {
      case "Backspace": case "Delete": case "PageDown": case "F1":
      case "ArrowLeft": case "ArrowUp": case "ArrowRight": case "ArrowDown": return c;
      case "Equal": case "NumpadAdd": return "plus";
      case "Minus": case "NumpadSubtract": return "minus";
      case "KeyH": return "h";
      case "KeyQ": return "q";
      case "KeyY": return "y";
      case "KeyZ": return "z";
      default: return "other";
    }
  };
  const decideKey = (key, zoomChord, hasSelection, shift) => {
    if (key === "modifier") return null;
    if (zoomChord) {
      switch (key) {
        case "plus": return { run: () => zoom(1) };
        case "minus": return { run: () => zoom(-1) };
        case "d0": return { run: () => zoom(0) };
        // A page is not closed by the game.
        case "q": return { run: () => {} };
        case "z": return { run: () => run(shift ? C.redo : C.undo) };
        case "y": return { run: () => run(C.redo) };
        default: break;
      }
    }
    const size = /^d([4-7])$/.exec(key);
    if (size) return { run: () => run(C.size4 + Number(size[1]) - 4) };
    if (key === "Backspace") return { run: () => run(C.shuffle) };
    if (key === "F1") return { run: () => openKeys() };
    const leave = (command) => ({ leavesTitle: true, run: () => run(command) });
    switch (key) {
      case "h": return leave(C.hint);
      case "Delete": if (hasSelection) return leave(C.turnLeft); break;
      case "PageDown": if (hasSelection) return leave(C.turnRight); break;
      case "ArrowLeft": return leave(C.stepLeft);
      case "ArrowUp": return leave(C.stepUp);
      case "ArrowRight": return leave(C.stepRight);
      case "ArrowDown": return leave(C.stepDown);
      default: break;
    }
    return leave(C.underPointer);
  };
  const menuKeys = (e) => {
    const list = openMenu.querySelector("ul");
    const buttons = [...list.querySelectorAll("button:not(:disabled)")];
    const at = buttons.indexOf(document.activeElement);
    if (e.key === "Escape") { closeMenus(); canvas.focus(); return true; }
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      const n = buttons.length;
      if (n) buttons[(at + (e.key === "ArrowDown" ? 1 : n - 1) + n) % n].focus();
      return true;
    }
    if (e.key === "ArrowLeft" || e.key === "ArrowRight") {
      const menus = [...menubar.querySelectorAll(".menu")];
      const i = menus.indexOf(openMenu);
      open(menus[(i + (e.key === "ArrowRight" ? 1 : menus.length - 1)) % menus.length]);
      return true;
    }
    if (e.key === "Enter" || e.key === " ") { if (at >= 0) buttons[at].click(); return true; }
    const hit = buttons.find((b) => b.dataset.key && b.dataset.key === e.key.toLowerCase());
    if (hit) { hit.click(); return true; }
    return true;
  };
  document.addEventListener("keydown", (e) => {
    if (!M || about.open || completion.open || records.open || keys.open) return;
    if (openMenu) { if (menuKeys(e)) e.preventDefault(); return; }
    // Alt with an access key opens its menu or runs the bare command.
    if (e.altKey && !e.ctrlKey) {
      const k = e.key.toLowerCase();
      const hit = [...menubar.children]
        .find((c) => (c.querySelector(":scope > button") || c).dataset.key === k);
      if (hit) {
        e.preventDefault();
        if (hit.classList.contains("menu")) open(hit);
        else hit.click();
      }
      return;
    }
    if (e.target instanceof HTMLButtonElement && (e.key === "Enter" || e.key === " ")) return;
    const d = decideKey(keyOf(e), e.ctrlKey && !e.altKey, !!state().selection, e.shiftKey);
    if (!d) return;
    e.preventDefault();
    if (d.leavesTitle) run(C.leaveTitle);
    d.run();
  });

  // --- Start -------------------------------------------------------------------
  const seed = () => {
    const given = /[?&]seed=(\d+)/.exec(location.search);
    if (given) return [0, Number(given[1]) >>> 0];
    const words = new Uint32Array(2);
    crypto.getRandomValues(words);
    return [words[0], words[1]];
  };
  test.ready = createVuvoza({ page }).then((module) => {
    M = module;
    const [high, low] = seed();
    M._vz_create(high, low);
    for (const [k, v] of Object.entries(values)) {
      const ks = M.lengthBytesUTF8(k) + 1, vs = M.lengthBytesUTF8(v) + 1;
      const kp = M._malloc(ks), vp = M._malloc(vs);
      M.stringToUTF8(k, kp, ks);
      M.stringToUTF8(v, vp, vs);
      M._vz_store_put(kp, vp);
      M._free(kp);
      M._free(vp);
    }
    pixels = M._vz_pixels();
    buildMenus();
    fillDialogs();
    const z = /^[1-9]$/.test(values["Property/Zoom"] || "") ? Number(values["Property/Zoom"]) : null;
    zoomChoice = z;
    fitCanvas();
    addEventListener("resize", fitCanvas);
    M._vz_start();
    if (colourSafe.on) setColourSafe(true, false);
    updateMenus();
    canvas.tabIndex = 0;
    canvas.focus();
    return true;
  });
})();
