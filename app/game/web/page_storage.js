// The game's data folder (/data) in the browser's IndexedDB, in the database the page has always
// used (emscripten's IDBFS: one record per file or folder, keyed by its path).
//
// The folder is read from the database once, before the game starts. After that, every save of
// the game (engine/storage/atomic_file.cpp calls Module.zarvelloSaved) copies what changed, one
// file to a transaction, the player's own files first (save, progress, options, latency,
// replays) and the cached songs (/data/Downloads) last: a cached song that does not fit fails
// alone and is dropped from the cache (it is downloaded again when next played), and never takes
// the player's progress with it. When the database cannot be opened, or a file of the player's
// cannot be written, the player is told in Arabic; the next save tries again.
(function () {
  "use strict";
  const kRoot = "/data";
  const kCache = kRoot + "/Downloads/";
  const kNoStorage = "المتصفح مش سامح للعبة إنها تحفظ: تقدّمك مش هيتحفظ لما تقفل الصفحة.";
  const kNotKept = "ما قدرناش نحفظ تقدّمك المرة دي. هنحاول تاني مع الحفظ الجاي.";

  // The notice at the top of the page; it lets touches through to the game and goes by itself.
  let notice = null, noticeTimer = 0, lastText = "", lastShown = -1e9;
  function tell(text) {
    // A run of failing saves (the end of a song writes several files) shows one notice.
    if (text === lastText && performance.now() - lastShown < 30000) return;
    lastText = text;
    lastShown = performance.now();
    if (!notice) {
      notice = document.createElement("div");
      notice.id = "storage-notice";
      notice.setAttribute("role", "status");
      notice.style.cssText = "position:fixed;left:4vw;right:4vw;top:3vh;z-index:10;padding:12px 16px;" +
        "border-radius:12px;background:rgba(120,20,50,.94);color:#fff;text-align:center;" +
        "font:600 17px/1.5 'Amiri',serif;direction:rtl;pointer-events:none;transition:opacity .4s";
      document.body.appendChild(notice);
    }
    notice.textContent = text;
    notice.style.opacity = "1";
    notice.style.display = "block";
    window.zarvelloStorageNotice = text;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.style.opacity = "0"; }, 8000);
  }

  // Whether the browser keeps the folder through storage pressure; what it answers is kept for
  // a script to read (window.zarvelloStoragePersisted).
  function askToPersist() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (granted) {
      window.zarvelloStoragePersisted = granted;
    }, function () { window.zarvelloStoragePersisted = false; });
  }

  const mount = function () { return FS.lookupPath(kRoot).node.mount; };
  const isCache = function (path) { return path.startsWith(kCache); };
  // Cached songs that did not fit, by path, with the time of the version that failed: not tried
  // again until the game writes them anew.
  const dropped = new Map();

  // One entry in a transaction of its own; `done(error)` once it is committed or has failed.
  function copyOne(db, path, local, done) {
    let tx, failed = null;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      done(e);
      return;
    }
    tx.oncomplete = function () { done(failed); };
    tx.onabort = function () { done(failed || tx.error || new Error("the copy was aborted")); };
    const store = tx.objectStore(IDBFS.DB_STORE_NAME);
    const fail = function (e) {
      failed = failed || e || new Error("the copy failed");
      try { tx.abort(); } catch (ignored) { /* already over */ }
    };
    if (!local) {
      IDBFS.removeRemoteEntry(store, path, function (e) { if (e) fail(e); });
      return;
    }
    IDBFS.loadLocalEntry(path, function (e, entry) {
      if (e) { fail(e); return; }
      IDBFS.storeRemoteEntry(store, path, entry, function (e2) { if (e2) fail(e2); });
    });
  }

  // Copies what changed since the database was last written, one entry after another.
  function copyChanges(finished) {
    IDBFS.getLocalSet(mount(), function (err, local) {
      if (err) { finished(err, true); return; }
      IDBFS.getRemoteSet(mount(), function (err2, remote) {
        if (err2) { finished(err2, false); return; }
        const work = [];
        for (const path of Object.keys(local.entries)) {
          const t = local.entries[path].timestamp.getTime();
          const there = remote.entries[path];
          if (there && there.timestamp.getTime() === t) continue;
          if (dropped.get(path) === t) continue;
          work.push({ path: path, local: true, time: t });
        }
        for (const path of Object.keys(remote.entries))
          if (!local.entries[path]) work.push({ path: path, local: false });
        // Folders before what is in them, the player's files before cached songs; removals of
        // files before those of their folders.
        const rank = function (w) { return (isCache(w.path) ? 2 : 0) + (w.local ? 0 : 1); };
        work.sort(function (a, b) {
          if (rank(a) !== rank(b)) return rank(a) - rank(b);
          return a.local ? (a.path < b.path ? -1 : 1) : (a.path < b.path ? 1 : -1);
        });
        let playerFailed = null;
        const next = function (i) {
          if (i === work.length) { finished(playerFailed, true); return; }
          const w = work[i];
          copyOne(remote.db, w.path, w.local, function (e) {
            if (e && isCache(w.path) && w.local) {
              // A song kept for later that does not fit: it is not kept, nor an older copy of it.
              console.warn("zarvello: " + w.path + " is not kept in the browser (" + (e.name || e) +
                "); it will be downloaded again");
              dropped.set(w.path, w.time);
              copyOne(remote.db, w.path, false, function () { next(i + 1); });
              return;
            }
            if (e) {
              console.warn("zarvello: " + w.path + " could not be stored: " + (e.name || e));
              playerFailed = playerFailed || e;
            }
            next(i + 1);
          });
        };
        next(0);
      });
    });
  }

  // Each save asks for a copy; copies never overlap, and one asked for while another runs
  // follows it, so the last save always reaches the database.
  let copying = false, again = false;
  function save() {
    if (copying) { again = true; return; }
    copying = true;
    copyChanges(function (err, opened) {
      copying = false;
      if (err) tell(opened ? kNotKept : kNoStorage);
      window.zarvelloStorageSaves = (window.zarvelloStorageSaves || 0) + 1;
      if (again) { again = false; save(); }
    });
  }

  Module.zarvelloSaved = save;
  window.addEventListener("pagehide", save);
  document.addEventListener("visibilitychange", function () { if (document.hidden) save(); });

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(kRoot);
    FS.mount(IDBFS, {}, kRoot);
    FS.mkdir("/cache");
    // The game starts once the data folder holds what the browser kept of it.
    addRunDependency("zarvello-data");
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn("zarvello: the stored data folder could not be read: " + err);
        tell(kNoStorage);
      } else {
        askToPersist();
      }
      removeRunDependency("zarvello-data");
    });
  });
})();
