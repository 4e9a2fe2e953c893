// How quickly the preview page shows a change, in Debian's chromium driven by playwright-core:
//  - a rewritten widgets.json (a meeting's new title) until the Coming Up picture shows it;
//  - a rewritten done.json (a reminder completed by the host app) until Today no longer shows it;
//  - a tap on a tick until the ticked box shows, and until the drawn entry shows it;
// beside the time one still picture takes to be drawn by the server and shown by the browser.
// Each is the median of RUNS tries. Starts `serve --demo` itself on a free loopback port, with its
// own temporary folders, and stops it at the end.
//
//   node bench/page/latency.mjs [--program build/larkspin-widgets] [--runs 10] [--chromium PATH]
//
// playwright-core comes from tests/browser (tests/browser/run, or `npm ci --prefix tests/browser`).
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const options = { program: join(root, "build/larkspin-widgets"), runs: 10, chromium: "/usr/bin/chromium" };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, "");
  if (!(name in options) || process.argv[i + 1] === undefined) {
    console.error("usage: node bench/page/latency.mjs [--program PATH] [--runs N] [--chromium PATH]");
    process.exit(2);
  }
  options[name] = name === "runs" ? Number(process.argv[i + 1]) : process.argv[i + 1];
}
const { chromium } = createRequire(join(root, "tests/browser/package.json"))("playwright-core");

const now = () => performance.timeOrigin + performance.now();
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(0)} ms`;
// Between tries, long enough for the page to settle: the gallery's previews follow a change by
// 300 ms, and a try must not share the server with the previous one's work.
const settle = () => sleep(1000);

// ---- the program

const scratch = mkdtempSync(join(tmpdir(), "larkspin-latency-"));
function startServer() {
  const server = spawn(options.program,
    ["serve", "--demo", "--port", "0", "--now", "2026-12-14T10:00:00+01:00", "--tz", "Europe/Berlin",
     "--locale", "en_US"],
    { env: { ...process.env, XDG_STATE_HOME: join(scratch, "state"), TMPDIR: scratch },
      stdio: ["ignore", "pipe", "pipe"] });
  let out = "";
  let err = "";
  server.stdout.on("data", (chunk) => { out += chunk; });
  server.stderr.on("data", (chunk) => { err += chunk; });
  return new Promise((started, failed) => {
    const until = Date.now() + 10000;
    const look = () => {
      const address = out.split("\n")[0];
      const folder = /^Shared folder: (.*) \(demo\)$/m.exec(err);
      if (out.includes("\n") && folder) return started({ server, address: address.trim(), folder: folder[1] });
      if (server.exitCode !== null || Date.now() > until) return failed(new Error(`the preview did not start:\n${err}`));
      setTimeout(look, 50);
    };
    look();
  });
}

// ---- in the page

// Resolves with the moment (ms since 1970) of the first frame after `condition` (a function's
// source, called with `argument`) holds; rejects after `timeout` ms.
function frameWhen(page, condition, argument, timeout = 5000) {
  return page.evaluate(([source, argument, timeout]) => new Promise((resolve, reject) => {
    const holds = new Function("argument", `return (${source})(argument);`);
    const clock = () => performance.timeOrigin + performance.now();
    let done = false;
    const finish = () => {
      if (done || !holds(argument)) return;
      done = true;
      observer.disconnect();
      requestAnimationFrame(() => resolve(clock()));
    };
    const observer = new MutationObserver(finish);
    observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
    setTimeout(() => { if (!done) { observer.disconnect(); reject(new Error(`timed out: ${source}`)); } }, timeout);
    finish();
  }), [condition.toString(), argument, timeout]);
}

// What the picture of the widget says, as its text alternative.
const pictureSays = ([id, words, present]) => {
  const img = document.querySelector(`figure.widget[data-id="${id}"] .widget-image`);
  return img && img.complete && (img.getAttribute("alt") || "").includes(words) === present;
};

// The still picture: a widget's picture in the scheme the page does not show, of content never
// drawn before (the server keeps pictures by what they show), drawn by the server and decoded here.
async function stillPicture(page, id) {
  return page.evaluate(async (id) => {
    const shown = document.querySelector(`figure.widget[data-id="${id}"] .widget-image`).getAttribute("src");
    const other = shown.includes("scheme=dark") ? "scheme=light" : "scheme=dark";
    const started = performance.now();
    const img = new Image();
    img.src = shown.replace(/scheme=(light|dark)/, other);
    await img.decode();
    return performance.now() - started;
  }, id);
}

// ---- the runs

async function main() {
  const { server, address, folder } = await startServer();
  const userDataDir = mkdtempSync(join(scratch, "chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: options.chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
           "--disable-component-update", "--no-first-run", "--disable-sync", "--disable-quic"],
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(address);
    await page.waitForFunction(() => document.querySelectorAll("figure.widget img.widget-image[src]").length === 8,
      null, { timeout: 20000 });
    const idOf = (kind, family) => page.locator(`figure.widget[data-kind$="${kind}"][data-family="${family}"]`)
      .first().getAttribute("data-id");
    const coming = await idOf(".widget.comingUp", "systemLarge");
    const today = await idOf(".widget.today", "systemMedium");
    await sleep(500);

    const figures = { snapshot: [], done: [], tickBox: [], tickDrawn: [], still: [] };

    // A meeting's new title in widgets.json, written as the host app writes: a new file renamed.
    const snapshotFile = join(folder, "widgets.json");
    const original = readFileSync(snapshotFile, "utf8");
    for (let run = 0; run < options.runs; run++) {
      const snapshot = JSON.parse(original);
      const alt = await page.locator(`figure.widget[data-id="${coming}"] .widget-image`).getAttribute("alt");
      const meeting = snapshot.meetings.find((m) => alt.includes(m.title));
      const title = `Moved ${run}: ${meeting.title}`;
      meeting.title = title;
      const shown = frameWhen(page, pictureSays, [coming, title, true]);
      await sleep(0);
      writeFileSync(`${snapshotFile}.new`, JSON.stringify(snapshot));
      const written = now();
      renameSync(`${snapshotFile}.new`, snapshotFile);
      figures.snapshot.push((await shown) - written);
      await settle();
    }
    writeFileSync(`${snapshotFile}.new`, original);
    renameSync(`${snapshotFile}.new`, snapshotFile);
    await sleep(500);

    // A reminder the Today widget shows, completed by the host app, then brought back.
    const doneFile = join(folder, "done.json");
    const doneBefore = readFileSync(doneFile, "utf8");
    const reminders = JSON.parse(original).reminders;
    for (let run = 0; run < options.runs; run++) {
      const alt = await page.locator(`figure.widget[data-id="${today}"] .widget-image`).getAttribute("alt");
      const reminder = reminders.find((r) => alt.includes(r.title));
      const gone = frameWhen(page, pictureSays, [today, reminder.title, false]);
      await sleep(0);
      writeFileSync(`${doneFile}.new`, JSON.stringify([...JSON.parse(doneBefore), reminder.id]));
      const written = now();
      renameSync(`${doneFile}.new`, doneFile);
      figures.done.push((await gone) - written);
      const back = frameWhen(page, pictureSays, [today, reminder.title, true]);
      writeFileSync(`${doneFile}.new`, doneBefore);
      renameSync(`${doneFile}.new`, doneFile);
      await back;
      await settle();
    }

    // A tap on the first tick: the ticked box (the control's pressed state where the page gives
    // one at once, else the drawn entry's struck row), then the drawn entry; a second tap undoes it.
    const tick = page.locator(`figure.widget[data-id="${today}"] .hit[data-intent]`).first();
    for (let run = 0; run < options.runs; run++) {
      const before = await page.locator(`figure.widget[data-id="${today}"] .widget-image`).getAttribute("src");
      await page.evaluate(() => {
        window.tapAt = null;
        window.addEventListener("pointerdown", (event) => { window.tapAt = performance.timeOrigin + event.timeStamp; },
          { once: true, capture: true });
      });
      const box = frameWhen(page, (id) => {
        const figure = document.querySelector(`figure.widget[data-id="${id}"]`);
        return !!figure.querySelector('.hit[data-intent][aria-pressed="true"], .widget-texts li.struck');
      }, today);
      const drawn = frameWhen(page, ([id, before]) => {
        const img = document.querySelector(`figure.widget[data-id="${id}"] .widget-image`);
        return img.complete && img.getAttribute("src") !== before;
      }, [today, before]);
      await tick.click();
      const boxAt = await box;
      const drawnAt = await drawn;
      const tapAt = await page.evaluate(() => window.tapAt);
      figures.tickBox.push(boxAt - tapAt);
      figures.tickDrawn.push(drawnAt - tapAt);
      // Undo within the 3 s, and wait until the page shows the row unticked again.
      await sleep(150);
      const after = await page.locator(`figure.widget[data-id="${today}"] .widget-image`).getAttribute("src");
      const undone = frameWhen(page, ([id, after]) => {
        const img = document.querySelector(`figure.widget[data-id="${id}"] .widget-image`);
        return img.complete && img.getAttribute("src") !== after;
      }, [today, after]);
      await tick.click();
      await undone;
      await settle();
    }

    // A still picture: after each rewrite of a reminder's title, the Today widget in the other
    // scheme.
    for (let run = 0; run < options.runs; run++) {
      const snapshot = JSON.parse(original);
      const alt = await page.locator(`figure.widget[data-id="${today}"] .widget-image`).getAttribute("alt");
      const reminder = snapshot.reminders.find((r) => alt.includes(r.title));
      reminder.title = `Still ${run}: ${reminder.title}`;
      const shown = frameWhen(page, pictureSays, [today, reminder.title, true]);
      writeFileSync(`${snapshotFile}.new`, JSON.stringify(snapshot));
      renameSync(`${snapshotFile}.new`, snapshotFile);
      await shown;
      await settle();
      figures.still.push(await stillPicture(page, today));
    }
    writeFileSync(`${snapshotFile}.new`, original);
    renameSync(`${snapshotFile}.new`, snapshotFile);

    const rows = [
      ["widgets.json rewritten, until the page shows it", figures.snapshot],
      ["done.json rewritten, until the page shows it", figures.done],
      ["tap on a tick, until the ticked box shows", figures.tickBox],
      ["tap on a tick, until the drawn entry shows", figures.tickDrawn],
      ["one still picture drawn and shown", figures.still],
    ];
    console.log(`median of ${options.runs} (min to max), ${options.program}`);
    for (const [what, values] of rows)
      console.log(`${what.padEnd(52)} ${ms(median(values)).padStart(7)}  (${ms(Math.min(...values))} to ${ms(Math.max(...values))})`);
  } finally {
    await context.close();
    server.kill("SIGTERM");
    await new Promise((done) => server.exitCode !== null ? done() : server.once("exit", done));
    rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
