// Plays the browser build (build-web/site) in headless Chromium: the page loads and draws, the
// start taps through to the game, shots are fired, the canvas shows the cabinet, and after a
// reload the coins and the level are what they were. A failure leaves a screenshot and the
// console log in build-web/browser-test/.
//   node tests/web/browser_test.mjs [--chromium PATH] [--site DIR]
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { spawn } from "node:child_process";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = path.resolve(option("--site", path.join(root, "build-web/site")));
const outDir = path.join(root, "build-web/browser-test");
fs.mkdirSync(outDir, { recursive: true });

function findChromium() {
  const given = option("--chromium", process.env.CHROMIUM || "");
  if (given) return given;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (give --chromium PATH)");
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Enough of PNG (8-bit RGB/RGBA, no interlace, as Chromium writes) to count colours.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + x] = (line[x] + pred) & 0xff;
    }
  }
  return { width, height, channels, pixels: out };
}

function colourSpread(png) {
  const seen = new Set();
  let dark = 0, n = 0;
  for (let i = 0; i < png.pixels.length; i += png.channels * 7) {
    const r = png.pixels[i], g = png.pixels[i + 1], b = png.pixels[i + 2];
    seen.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    if (r + g + b < 30) dark++;
    n++;
  }
  return { colours: seen.size, darkShare: dark / n };
}

// WebGL2 on software GL, and no calls home (this machine's network is closed).
function chromiumFlags() {
  const flags = ["--headless=new", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
    "--no-first-run", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");  // Chromium refuses to start as root otherwise
  return flags;
}

// The check-in server (--server-binary FILE): the page registers with it through the browser's
// fetch, which the server allows for the page's origin.
function startCheckinServer(binary, origin) {
  const db = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "pusher-server-")), "checkin.db");
  const child = spawn(binary, ["--listen", "127.0.0.1:0", "--db", db, "--allow-origin", origin],
                      { stdio: ["ignore", "pipe", "pipe"] });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(out);
      if (m) resolve({ child, url: `http://127.0.0.1:${m[1]}` });
    });
    child.on("exit", (code) => reject(new Error(`pusher-server ended (${code}): ${out}`)));
  });
}

const log = [];
let page, browser, server, checkin;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function state() {
  return JSON.parse(await page.evaluate(() => Module.ccall("pusher_state", "string", [], [])));
}
async function waitFor(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await sleep(100);
  }
}
// Taps a widget by scene path or name, through its screen centre as the game reports it.
async function tapWidget(name) {
  const at = await page.evaluate((n) => Module.ccall("pusher_widget_centre", "string", ["string"], [n]), name);
  if (!at) throw new Error("no widget " + name + " on screen");
  const [x, y] = at.split(" ").map(Number);
  await tapScreen(x, y);
}
// Screen pixels (origin bottom-left, the canvas's device pixels) to a touch on the page.
async function tapScreen(x, y) {
  const m = await page.evaluate(() => ({ h: Module.canvas.height, r: window.devicePixelRatio || 1 }));
  await page.touchscreen.tap(x / m.r, (m.h - y) / m.r);
  await sleep(150);
}
async function loadPage(url) {
  await page.goto(url, { waitUntil: "load" });
  await waitFor("the first frame", () => page.evaluate(() => (window.Module && Module.pusherFrames) || 0), 60);
  return page.evaluate(() => Module.firstFrameMs);
}
async function synced() {
  // The save is in IndexedDB once no copy is running and none is waiting.
  await waitFor("the save to reach the browser's storage",
    () => page.evaluate(() => !Module.pusherSyncing && !Module.pusherSyncAgain && (Module.pusherSyncs || 0) > 0), 30);
}

async function main() {
  server = await serve(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  let url = `${origin}/index.html?seed=7`;
  const serverBinary = option("--server-binary", "");
  if (serverBinary) {
    checkin = await startCheckinServer(serverBinary, origin);
    url += "&server=" + encodeURIComponent(checkin.url);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pusher-chromium-"));
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: chromiumFlags(),
                                     userDataDir: profile });
  page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.on("console", (m) => log.push(`[${m.type()}] ${m.text()}`));
  page.on("pageerror", (e) => log.push(`[pageerror] ${e.message}`));

  const firstFrameMs = await loadPage(url);
  console.log(`browser test: first frame after ${Math.round(firstFrameMs)} ms`);
  const start = await state();
  // Through the front end to the cabinet, by the buttons a player taps.
  for (let i = 0; i < 20 && start.engine && (await state()).engine.scene !== "SceneGame"; i++) {
    const scene = (await state()).engine.scene;
    // B_2 starts the game until the tutorial was done (B_1 is the tutorial then).
    if (scene === "SceneTitle") await tapWidget("/UICamera/PanelManager/buttonlist/B_2").catch(() => {});
    else if (scene === "SceneInit") await tapWidget("SelectLang/ok").catch(() => {});
    await sleep(500);
  }
  await waitFor("the game scene", async () => (await state()).engine.scene === "SceneGame", 30);
  await sleep(1500);
  const before = (await state()).profile;
  if (checkin && !before.server_registered) {
    throw new Error("the page did not register with the check-in server");
  }
  // Shots: taps on the cabinet's front, where the shooting area is.
  const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
  for (let i = 0; i < 8; i++) {
    await tapScreen(canvas.w * (0.3 + 0.05 * i), canvas.h * 0.2);
    await sleep(250);
  }
  await sleep(1000);
  const after = await state();
  if (!(after.profile.coins < before.coins)) {
    throw new Error(`shots cost no coins (${before.coins} before, ${after.profile.coins} after)`);
  }
  const shot = await page.screenshot({ path: path.join(outDir, "game.png") });
  const spread = colourSpread(decodePng(shot));
  if (spread.colours < 200 || spread.darkShare > 0.8) {
    throw new Error(`the canvas looks blank (${spread.colours} colours, ${Math.round(spread.darkShare * 100)} % dark)`);
  }
  // The player switches to another tab: the game pauses and saves, as on a phone.
  const other = await browser.newPage();
  await other.bringToFront();
  await waitFor("the game's page to be hidden", () => page.evaluate(() => document.visibilityState === "hidden"), 10);
  await synced();
  const saved = (await state()).profile;
  await other.close();
  await page.bringToFront();
  await loadPage(url);
  await waitFor("the game scene after the reload", async () => {
    const s = await state();
    return s.engine.scene === "SceneGame" || s.engine.scene === "SceneTitle";
  }, 30);
  const back = (await state()).profile;
  if (back.coins !== saved.coins || back.level !== saved.level) {
    throw new Error(`the reload lost the save: coins ${saved.coins} -> ${back.coins}, level ${saved.level} -> ${back.level}`);
  }
  console.log(`browser test: passed (coins ${before.coins} -> ${saved.coins}, kept over the reload; ` +
              `${spread.colours} colours on screen${checkin ? "; registered with the check-in server" : ""})`);
  fs.writeFileSync(path.join(outDir, "result.json"), JSON.stringify({ firstFrameMs, coins: saved.coins }, null, 1));
}

// --bench N: only the start, N times in fresh browser profiles, for the README's figures.
async function bench(runs) {
  server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const times = [];
  for (let i = 0; i < runs; i++) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pusher-chromium-"));
    browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: chromiumFlags(),
                                       userDataDir: profile });
    page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    times.push(await loadPage(url));
    await browser.close();
    browser = null;
    fs.rmSync(profile, { recursive: true, force: true });
  }
  times.sort((a, b) => a - b);
  console.log(`first frame (ms) over ${runs} loads: median ${Math.round(times[times.length >> 1])}, ` +
              `min ${Math.round(times[0])}, max ${Math.round(times[times.length - 1])}`);
}

let failed = false;
try {
  const runs = Number(option("--bench", "0"));
  await (runs > 0 ? bench(runs) : main());
} catch (e) {
  failed = true;
  console.error("browser test: FAILED: " + e.message);
  if (page) await page.screenshot({ path: path.join(outDir, "failure.png") }).catch(() => {});
}
fs.writeFileSync(path.join(outDir, "console.log"), log.join("\n") + "\n");
if (failed) console.error(`browser test: screenshot and console log in ${outDir}`);
if (browser) await browser.close();
if (server) server.close();
if (checkin) checkin.child.kill();
process.exit(failed ? 1 : 0);
