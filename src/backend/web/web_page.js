// The page side of the web backend: input, the frame loop, fetch, browser storage, Web Audio,
// links out, and window.purrwick for automation.

var LibraryPurrwickPage = {
  $PWP__deps: ['$PWC', '$PWA'],
  $PWP__postset: 'PWP.install();',
  $PWP: {
    input: [],          // [kind, x, y, key]; kinds as the wasm side reads them
    finger: null,       // the touch that is the pointer
    mouseDown: false,
    lines: [],
    scripts: {},
    files: {},
    readyResolve: null,
    started: false,
    headless: false,
    stillTimer: 0,      // the timer of a still screen, cut short by input
    http: {},

    // Text into wasm memory (the wasm side frees it).
    cString: function(s) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _pw_alloc(n);
      stringToUTF8(s, p, n);
      return p;
    },

    install: function() {
      if (typeof window === 'undefined') return;
      var api = window.purrwick || {};
      api.ready = new Promise(function(resolve) { PWP.readyResolve = resolve; });
      api.log = function() { return PWP.lines.slice(); };
      api.files = PWP.files;
      api.dump = function() {
        if (!PWP.started) return '';
        return UTF8ToString(_pw_dump());
      };
      api.script = function(text) {
        return api.ready.then(function() {
          return new Promise(function(resolve, reject) {
            var p = PWP.cString(String(text));
            var id = _pw_script(p);
            _pw_release(p);
            PWP.scripts[id] = {resolve: resolve, reject: reject};
            var e = PWP.early[id];
            if (e) { delete PWP.early[id]; PWP.settle(id, e[0], e[1]); }
            PWP.kick();
          });
        });
      };
      window.purrwick = api;
    },

    // A script's end; one refused before it started is kept until its promise is there.
    early: {},
    settle: function(id, code, text) {
      var s = PWP.scripts[id];
      if (!s) { PWP.early[id] = [code, text]; return; }
      delete PWP.scripts[id];
      if (code === 0) { s.resolve({code: 0}); return; }
      var err = new Error(text);
      err.code = code;
      s.reject(err);
    },

    // Input does not wait for a still screen's timer: a touch is answered on the next tick.
    push: function(kind, x, y, key) {
      PWP.input.push([kind, x || 0, y || 0, key || 0]);
      if (PWP.stillTimer) {
        clearTimeout(PWP.stillTimer);
        PWP.stillTimer = 0;
        PWP.pending = false;
        PWP.kick();
      }
    },

    pointer: function(kind, clientX, clientY) {
      var p = PWC.toStage(clientX, clientY);
      PWP.push(kind, p[0], p[1], 0);
    },

    keyCode: function(e) {
      if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') return 0x01000016;
      if (e.key === 'ContextMenu' || e.key === 'F1') return 0x01000012;
      if (e.key === 'F3') return 0x0100001F;
      if (e.key && e.key.length === 1) return e.key.toLowerCase().charCodeAt(0);
      return e.keyCode || 0;
    },

    listen: function() {
      var c = PWC.canvas;
      var touchy = 'ontouchstart' in window;
      var stop = function(e) { if (e.cancelable) e.preventDefault(); };
      // Touches: the first finger is the pointer; others are ignored while it is down.
      c.addEventListener('touchstart', function(e) {
        stop(e);
        PWA.unlock();
        for (var i = 0; i < e.changedTouches.length; ++i) {
          var t = e.changedTouches[i];
          if (PWP.finger !== null) continue;
          PWP.finger = t.identifier;
          PWP.pointer(1, t.clientX, t.clientY);
        }
      }, {passive: false});
      c.addEventListener('touchmove', function(e) {
        stop(e);
        for (var i = 0; i < e.changedTouches.length; ++i) {
          var t = e.changedTouches[i];
          if (t.identifier === PWP.finger) PWP.pointer(3, t.clientX, t.clientY);
        }
      }, {passive: false});
      var end = function(e) {
        stop(e);
        for (var i = 0; i < e.changedTouches.length; ++i) {
          var t = e.changedTouches[i];
          if (t.identifier !== PWP.finger) continue;
          PWP.finger = null;
          PWP.pointer(2, t.clientX, t.clientY);
        }
        PWA.unlock();
      };
      c.addEventListener('touchend', end, {passive: false});
      c.addEventListener('touchcancel', end, {passive: false});
      // The mouse (touches make mouse events of their own as well: those are ignored).
      c.addEventListener('mousedown', function(e) {
        if (e.button !== 0 || PWP.finger !== null) return;
        stop(e);
        PWA.unlock();
        PWP.mouseDown = true;
        PWP.pointer(1, e.clientX, e.clientY);
      });
      window.addEventListener('mousemove', function(e) {
        if (PWP.finger !== null) return;
        if (!PWP.mouseDown && e.target !== c) return;
        PWP.pointer(3, e.clientX, e.clientY);
      });
      window.addEventListener('mouseup', function(e) {
        if (e.button !== 0 || !PWP.mouseDown) return;
        PWP.mouseDown = false;
        PWP.pointer(2, e.clientX, e.clientY);
      });
      c.addEventListener('contextmenu', stop);
      c.addEventListener('selectstart', stop);
      c.addEventListener('dblclick', stop);
      document.addEventListener('gesturestart', stop);
      // Pages zoom with ctrl and the wheel; the game has nothing to scroll.
      c.addEventListener('wheel', stop, {passive: false});
      window.addEventListener('keydown', function(e) {
        PWA.unlock();
        if (e.repeat) { stop(e); return; }
        var k = PWP.keyCode(e);
        if (k === 0x01000016 || e.key === ' ' || e.key.indexOf('Arrow') === 0) stop(e);
        PWP.push(4, 0, 0, k);
      });
      window.addEventListener('keyup', function(e) {
        if (e.repeat) return;
        PWP.push(5, 0, 0, PWP.keyCode(e));
      });
      // The browser's back: a history entry of our own is kept on top, and going back from it
      // is the back key.
      try {
        history.replaceState({purrwick: 'base'}, '');
        history.pushState({purrwick: 'play'}, '');
        window.addEventListener('popstate', function() {
          history.pushState({purrwick: 'play'}, '');
          PWP.push(4, 0, 0, 0x01000016);
          PWP.push(5, 0, 0, 0x01000016);
        });
      } catch (e) {}
      // Hidden: animation frames stop, so the deactivation gets its tick at once.
      document.addEventListener('visibilitychange', function() {
        PWP.push(document.hidden ? 7 : 6, 0, 0, 0);
        PWA.setHidden(document.hidden);
        if (document.hidden) setTimeout(function() { _pw_flush(); }, 0);
        else PWP.kick();
      });
      window.addEventListener('pagehide', function() { _pw_flush(); });
      if (touchy) document.body.style.touchAction = 'none';
    },

    // The loop: each animation frame the wasm side ticks as the real clock says; a headless
    // page runs its virtual clock in slices that give the browser its turn between them.
    frame: function(now) {
      PWP.pending = false;
      var more = _pw_frame(now);
      if (more === 3) PWP.still(_pw_frame_wait());
      else if (more) PWP.kick(more === 2);
    },
    // A still screen: no animation frames (each costs the browser a frame of its own), only a
    // timer for the next tick; a hidden page waits for an animation frame as before.
    still: function(ms) {
      PWP.pending = true;
      PWP.stillTimer = setTimeout(function() {
        PWP.stillTimer = 0;
        if (document.hidden) requestAnimationFrame(PWP.frame);
        else PWP.frame(performance.now());
      }, Math.max(1, Math.ceil(ms)));
    },
    // later: a headless page whose clock waits for a reply looks again in a moment.
    kick: function(later) {
      if (PWP.pending || !PWP.started) return;
      PWP.pending = true;
      if (PWP.headless && later) {
        setTimeout(function() { PWP.frame(performance.now()); }, 4);
      } else if (PWP.headless) {
        if (!PWP.channel) {
          PWP.channel = new MessageChannel();
          PWP.channel.port1.onmessage = function() { PWP.frame(performance.now()); };
        }
        PWP.channel.port2.postMessage(0);
      } else {
        requestAnimationFrame(PWP.frame);
      }
    },
  },

  $PWA: {
    ctx: null,
    sounds: {},   // name -> {rate, channels: [Float32Array], buffer}
    voices: {},   // channel id -> {source, gain}
    // Looping sounds (the music) asked for while the audio is locked: they start once it runs.
    waiting: {},  // channel id -> {name, loops, volume}
    hidden: false,
    unlock: function() {
      try {
        if (!PWA.ctx) {
          var AC = window.AudioContext || window.webkitAudioContext;
          if (!AC) return;
          PWA.ctx = new AC();
          PWA.ctx.onstatechange = PWA.startWaiting;
        }
        if (PWA.ctx.state !== 'running' && !PWA.hidden) PWA.ctx.resume().then(PWA.startWaiting, function() {});
      } catch (e) {}
    },
    startWaiting: function() {
      if (!PWA.ctx || PWA.ctx.state !== 'running') return;
      var w = PWA.waiting;
      PWA.waiting = {};
      for (var id in w) PWA.start(Number(id), w[id].name, w[id].loops, w[id].volume);
    },
    // A hidden page is silent; it sounds again when shown.
    setHidden: function(hidden) {
      PWA.hidden = hidden;
      if (!PWA.ctx) return;
      try {
        if (hidden) PWA.ctx.suspend();
        else PWA.ctx.resume().then(PWA.startWaiting, function() {});
      } catch (e) {}
    },
    start: function(channel, name, loops, volume) {
      var s = PWA.sounds[name];
      var ctx = PWA.ctx;
      if (!s) return;
      if (!ctx || ctx.state !== 'running') {
        if (loops > 0) PWA.waiting[channel] = {name: name, loops: loops, volume: volume};
        return;
      }
      try {
        var src = ctx.createBufferSource();
        src.buffer = PWA.buffer(s);
        var gain = ctx.createGain();
        gain.gain.value = Math.max(0, volume);
        src.connect(gain);
        gain.connect(ctx.destination);
        if (loops > 0) src.loop = true;
        src.onended = function() { if (PWA.voices[channel] && PWA.voices[channel].source === src) delete PWA.voices[channel]; };
        src.start();
        if (loops > 0 && loops < 100000) src.stop(ctx.currentTime + src.buffer.duration * (loops + 1));
        PWA.voices[channel] = {source: src, gain: gain};
      } catch (e) {}
    },
    buffer: function(s) {
      if (!s.buffer) {
        var b = PWA.ctx.createBuffer(s.data.length, s.data[0].length, s.rate);
        for (var c = 0; c < s.data.length; ++c) b.getChannelData(c).set(s.data[c]);
        s.buffer = b;
      }
      return s.buffer;
    },
  },

  pw_page_start: function(headless) {
    PWP.headless = !!headless;
    PWC.init();
    PWP.listen();
    PWP.started = true;
    PWP.kick();
  },
  pw_page_ready: function() {
    if (PWP.readyResolve) PWP.readyResolve();
    PWP.readyResolve = null;
  },
  pw_page_kick: function() { PWP.kick(); },
  // Input since the last call, one event each: its kind (0 none) and x, y, key into out.
  pw_input_next: function(out) {
    var e = PWP.input.shift();
    if (!e) return 0;
    HEAPF64[out >> 3] = e[1];
    HEAPF64[(out >> 3) + 1] = e[2];
    HEAPF64[(out >> 3) + 2] = e[3];
    return e[0];
  },
  pw_now: function() { return performance.now(); },
  // The page's address parameters, as "name=value" lines (decoded).
  pw_page_params: function() {
    var out = '';
    try {
      new URLSearchParams(window.location.search).forEach(function(v, k) {
        // The services may be named relative to the page ("/consent/": the same origin).
        if ((k === 'consent-url' || k === 'promo-url') && v) {
          try { v = new URL(v, window.location.href).href; } catch (e) {}
        }
        out += k.replace(/[\r\n]/g, ' ') + '=' + v.replace(/[\r\n]/g, ' ') + '\n';
      });
    } catch (e) {}
    return PWP.cString(out);
  },
  pw_language: function() {
    var l = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    return PWP.cString(l);
  },
  pw_screen_size: function(out) {
    var dpr = window.devicePixelRatio || 1;
    HEAP32[out >> 2] = Math.round((screen.width || 1280) * dpr);
    HEAP32[(out >> 2) + 1] = Math.round((screen.height || 768) * dpr);
  },
  // The console has the line already (the log's own echo to standard output).
  pw_log_line: function(line) { PWP.lines.push(UTF8ToString(line)); },
  pw_script_done: function(id, code, message) {
    PWP.settle(id, code, UTF8ToString(message));
  },
  pw_file_text: function(name, text) { PWP.files[UTF8ToString(name)] = UTF8ToString(text); },

  // fetch with a time-out and a cap on the reply; the end comes back through _pw_http_done.
  pw_http_start: function(id, post, url, headers, body, bodyLen, timeoutMs, maxBytes) {
    var ctl = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var req = {ctl: ctl, cancelled: false, timedOut: false};
    PWP.http[id] = req;
    var done = function(ok, status, kind, bytes, error) {
      clearTimeout(req.timer);
      if (req.cancelled || PWP.http[id] !== req) return;
      delete PWP.http[id];
      var p = 0, n = bytes ? bytes.length : 0;
      if (n) {
        p = _pw_alloc(n);
        HEAPU8.set(bytes, p);
      }
      var e = PWP.cString(error || '');
      _pw_http_done(id, ok ? 1 : 0, status, kind, p, n, e);
      PWP.kick();
    };
    var init = {method: post ? 'POST' : 'GET', cache: 'no-store', redirect: 'follow'};
    try {
      var h = new Headers();
      var list = JSON.parse(UTF8ToString(headers));
      for (var i = 0; i < list.length; ++i) h.append(list[i][0], list[i][1]);
      init.headers = h;
    } catch (e) {
      setTimeout(function() { done(false, 0, 1, null, 'a header cannot be sent: ' + e.message); }, 0);
      return;
    }
    if (post) init.body = HEAPU8.slice(body, body + bodyLen);
    if (ctl) init.signal = ctl.signal;
    req.timer = setTimeout(function() {
      req.timedOut = true;
      if (ctl) ctl.abort();
      done(false, 0, 3, null, 'timed out after ' + timeoutMs + ' ms');
    }, timeoutMs);
    var target = UTF8ToString(url);
    fetch(target, init).then(function(resp) {
      var declared = Number(resp.headers.get('content-length'));
      if (declared > maxBytes) {
        if (ctl) ctl.abort();
        done(false, resp.status, 4, null, 'the reply is larger than ' + maxBytes + ' bytes');
        return;
      }
      var chunks = [], total = 0;
      var finish = function() {
        var all = new Uint8Array(total), at = 0;
        for (var k = 0; k < chunks.length; ++k) { all.set(chunks[k], at); at += chunks[k].length; }
        if (resp.status >= 400) done(false, resp.status, 5, all, 'HTTP status ' + resp.status);
        else done(true, resp.status, 0, all, '');
      };
      if (!resp.body || !resp.body.getReader) {
        return resp.arrayBuffer().then(function(buf) {
          if (buf.byteLength > maxBytes) { done(false, resp.status, 4, null, 'the reply is larger than ' + maxBytes + ' bytes'); return; }
          chunks.push(new Uint8Array(buf));
          total = buf.byteLength;
          finish();
        });
      }
      var reader = resp.body.getReader();
      var pump = function() {
        return reader.read().then(function(r) {
          if (r.done) { finish(); return; }
          total += r.value.length;
          if (total > maxBytes) {
            if (ctl) ctl.abort();
            done(false, resp.status, 4, null, 'the reply is larger than ' + maxBytes + ' bytes');
            return;
          }
          chunks.push(r.value);
          return pump();
        });
      };
      return pump();
    }).catch(function(e) {
      if (req.timedOut) return;
      done(false, 0, 2, null, 'cannot reach ' + target + ': ' + (e && e.message ? e.message : e));
    });
  },
  pw_http_cancel: function(id) {
    var req = PWP.http[id];
    if (!req) return;
    req.cancelled = true;
    clearTimeout(req.timer);
    delete PWP.http[id];
    if (req.ctl) req.ctl.abort();
  },

  // The store's records in localStorage; 0 when there is none (or no storage at all).
  pw_store_read: function(name) {
    try {
      var v = window.localStorage.getItem('purrwick.' + UTF8ToString(name));
      return v === null ? 0 : PWP.cString(v);
    } catch (e) { return 0; }
  },
  // "" when written, else why not (a full or refused quota).
  pw_store_write: function(name, text) {
    try {
      window.localStorage.setItem('purrwick.' + UTF8ToString(name), UTF8ToString(text));
      return 0;
    } catch (e) {
      return PWP.cString((e && e.name ? e.name + ': ' : '') + (e && e.message ? e.message : 'refused'));
    }
  },
  pw_store_remove: function(name) {
    try { window.localStorage.removeItem('purrwick.' + UTF8ToString(name)); } catch (e) {}
    return 0;
  },
  pw_store_usable: function() {
    try {
      var k = 'purrwick.probe';
      window.localStorage.setItem(k, '1');
      window.localStorage.removeItem(k);
      return 0;
    } catch (e) {
      return PWP.cString((e && e.name ? e.name + ': ' : '') + (e && e.message ? e.message : 'refused'));
    }
  },

  pw_open_link: function(url) {
    try {
      window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
      return 1;
    } catch (e) { return 0; }
  },

  pw_audio_has: function(name) { return PWA.sounds[UTF8ToString(name)] ? 1 : 0; },
  pw_audio_load: function(name, samples, count, rate, channels) {
    var pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    var frames = Math.floor(count / Math.max(1, channels));
    var data = [];
    for (var c = 0; c < channels; ++c) {
      var d = new Float32Array(Math.max(1, frames));
      for (var i = 0; i < frames; ++i) d[i] = pcm[i * channels + c] / 32768;
      data.push(d);
    }
    PWA.sounds[UTF8ToString(name)] = {rate: rate, data: data, buffer: null};
  },
  // Starts a voice; with the audio locked (no touch yet, or blocked) an effect is silent, as if
  // it had played, and a looping sound waits for the audio to run.
  pw_audio_play: function(channel, name, loops, volume) { PWA.start(channel, UTF8ToString(name), loops, volume); },
  pw_audio_stop: function(channel) {
    delete PWA.waiting[channel];
    var v = PWA.voices[channel];
    if (!v) return;
    delete PWA.voices[channel];
    try { v.source.stop(); } catch (e) {}
  },
  pw_audio_volume: function(channel, volume) {
    if (PWA.waiting[channel]) PWA.waiting[channel].volume = volume;
    var v = PWA.voices[channel];
    if (v) v.gain.gain.value = Math.max(0, volume);
  },
  pw_audio_playing: function(channel) { return PWA.voices[channel] || PWA.waiting[channel] ? 1 : 0; },
};

autoAddDeps(LibraryPurrwickPage, '$PWP');
autoAddDeps(LibraryPurrwickPage, '$PWA');
mergeInto(LibraryManager.library, LibraryPurrwickPage);
