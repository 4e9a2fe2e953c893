// The preview host in a real browser: the page at ADDRESS, served by `serve --demo` over the demo
// shared folder FOLDER, driven in Debian's chromium. Run by ./run, which starts and stops the
// program. Prints one line per check and a closing "N passed, N failed"; exits 1 on any failure.
//
// node preview.test.mjs ADDRESS FOLDER [CHROMIUM]
import { chromium } from "playwright-core";
import { mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [address, folder, executablePath = "/usr/bin/chromium"] = process.argv.slice(2);
if (!address || !folder) {
  console.error("usage: node preview.test.mjs ADDRESS FOLDER [CHROMIUM]");
  process.exit(2);
}

const todayKind = (kind) => kind.endsWith(".widget.today");
let passed = 0;
let failed = 0;

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}\n     ${String(error && error.stack || error).split("\n").slice(0, 4).join("\n     ")}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

const userDataDir = mkdtempSync(join(tmpdir(), "larkspin-chromium-"));
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath,
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--no-first-run", "--disable-sync", "--disable-quic"],
});

try {
  const page = context.pages()[0] || await context.newPage();
  page.on("pageerror", (error) => console.log(`     page error: ${error.message}`));
  page.on("dialog", (dialog) => { console.log(`     page alert: ${dialog.message()}`); dialog.dismiss(); });

  // The widgets of one kind and family, as figures on the desktop.
  const widget = (kindSuffix, family) =>
    page.locator(`figure.widget[data-kind$="${kindSuffix}"][data-family="${family}"]`).first();
  // What a widget's picture says, as its screen-reader texts: [{text, struck}].
  const textsOf = (figure) => figure.locator(".widget-texts li").evaluateAll((items) =>
    items.map((item) => ({ text: item.dataset.text, struck: item.classList.contains("struck") })));
  async function waitFor(what, condition, timeout = 5000) {
    const until = Date.now() + timeout;
    for (;;) {
      const value = await condition();
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  await page.goto(address);

  await check("the page shows the placed widgets, each drawn", async () => {
    await waitFor("8 widgets", async () => (await page.locator("figure.widget").count()) === 8);
    const kinds = await page.locator("figure.widget").evaluateAll((figures) => figures.map((f) => f.dataset.kind));
    expect(kinds.filter((k) => k.endsWith(".widget.actions")).length === 2, `Quick Actions twice: ${kinds}`);
    expect(kinds.filter(todayKind).length === 3, `Today thrice: ${kinds}`);
    expect(kinds.filter((k) => k.endsWith(".widget.comingUp")).length === 3, `Coming Up thrice: ${kinds}`);
    await waitFor("every picture loaded", () => page.locator("img.widget-image").evaluateAll((images) =>
      images.every((img) => img.complete && img.naturalWidth > 0)), 10000);
    const size = await widget(".widget.today", "systemMedium").locator(".widget-frame").boundingBox();
    expect(size.width > size.height * 1.8, `a medium widget is wide: ${JSON.stringify(size)}`);
  });

  const today = widget(".widget.today", "systemMedium");

  await check("ticking a reminder strikes it through, and it leaves after about 3 s", async () => {
    await waitFor("a tick button", async () => (await today.locator(".hit-button").count()) > 0);
    const tappedAt = Date.now();
    await today.locator(".hit-button").first().click();
    const struck = await waitFor("a struck row", async () => (await textsOf(today)).find((t) => t.struck), 2500);
    await waitFor(`“${struck.text}” to leave`, async () =>
      !(await textsOf(today)).some((t) => t.text === struck.text), 6000);
    const seconds = (Date.now() - tappedAt) / 1000;
    // 3 s on the clock, plus the page's own delay in drawing the change on a busy machine.
    expect(seconds > 2.5 && seconds < 8, `left after ${seconds} s, not about 3 s`);
  });

  await check("a second tap within 3 s undoes the tick and the row stays", async () => {
    await waitFor("a tick button", async () => (await today.locator(".hit-button").count()) > 0);
    const tick = today.locator(".hit-button").first();
    await tick.click();
    // The second tap must come within the 3 s of the first.
    const struck = await waitFor("a struck row", async () => (await textsOf(today)).find((t) => t.struck), 2000);
    await tick.click();
    await waitFor(`“${struck.text}” no longer struck`, async () =>
      (await textsOf(today)).some((t) => t.text === struck.text && !t.struck), 2500);
    await new Promise((resolve) => setTimeout(resolve, 4000));
    const texts = await textsOf(today);
    expect(texts.some((t) => t.text === struck.text && !t.struck), `“${struck.text}” is still listed, unticked`);
  });

  await check("a tick plays its moves: sampled while they run, they end on the next entry", async () => {
    await waitFor("a tick button", async () => (await today.locator(".hit-button").count()) > 0);
    const id = await today.getAttribute("data-id");
    // Samples every display frame of the moves that play over the widget's picture.
    await page.evaluate((id) => {
      window.motionSamples = [];
      const sample = () => {
        const canvas = document.querySelector(`figure.widget[data-id="${id}"] .widget-motion`);
        if (canvas) {
          const middle = canvas.getContext("2d").getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
          window.motionSamples.push({ progress: Number(canvas.dataset.progress), alpha: middle[3] });
        }
        requestAnimationFrame(sample);
      };
      requestAnimationFrame(sample);
    }, id);
    await today.locator(".hit-button").first().click();
    const struck = await waitFor("a struck row", async () => (await textsOf(today)).find((t) => t.struck), 2500);
    await waitFor(`“${struck.text}” to leave`, async () =>
      !(await textsOf(today)).some((t) => t.text === struck.text), 6000);
    await waitFor("the move to end", async () => (await today.locator(".widget-motion").count()) === 0, 2000);
    const samples = await page.evaluate(() => window.motionSamples);
    const during = samples.filter((s) => s.progress > 0 && s.progress < 1);
    expect(during.length >= 3, `the moves were drawn in several frames: ${JSON.stringify(samples.slice(0, 20))}`);
    expect(during.every((s) => s.alpha > 0), "every sampled frame shows a picture");
    const shown = await today.evaluate((figure) => ({
      src: figure.querySelector(".widget-image").dataset.src, entry: figure.dataset.entry,
    }));
    expect(shown.src.includes(`entry=${shown.entry}&`), `the picture is the entry shown: ${JSON.stringify(shown)}`);
  });

  await check("the mode switch and a window in front redraw the widgets in the desktop's modes", async () => {
    const modeOf = () => today.evaluate((figure) =>
      new URL(figure.querySelector(".widget-image").src).searchParams.get("mode"));
    await page.locator("#rendering-mode input[value=accented]").check();
    await waitFor("accented pictures", async () => (await modeOf()) === "accented");
    await page.locator("#window-in-front").check();
    await waitFor("vibrant pictures", async () => (await modeOf()) === "vibrant");
    await page.locator("#window-in-front").uncheck();
    await waitFor("accented again", async () => (await modeOf()) === "accented");
    await page.locator("#rendering-mode input[value=fullColor]").check();
    await waitFor("full colour again", async () => (await modeOf()) === "fullColor");
  });

  await check("configuring a Today widget to a list shows the list's name in its heading", async () => {
    const large = widget(".widget.today", "systemLarge");
    await large.locator(".widget-configure").click();
    const dialog = page.locator("dialog#configure");
    await dialog.waitFor({ state: "visible" });
    const choices = await dialog.locator(".choices label").allTextContents();
    expect(choices[0] === "Today", `Today is the first choice: ${choices}`);
    expect(choices.includes("Work"), `the demo's lists are offered: ${choices}`);
    await dialog.locator("label", { hasText: "Work" }).locator("input").check();
    await dialog.locator("#configure-done").click();
    await waitFor("the heading to say Work", async () => (await textsOf(large))[0]?.text === "Work");
    // The desktop keeps the choice: a fresh page shows the same.
    await page.reload();
    await waitFor("the heading to say Work after a reload", async () =>
      (await textsOf(widget(".widget.today", "systemLarge")))[0]?.text === "Work");
  });

  await check("a Quick Actions tap logs its deep link carrying the link key", async () => {
    const key = readFileSync(join(folder, "key.txt"), "utf8").trim();
    expect(key.length > 0, "the demo wrote a link key");
    const actions = widget(".widget.actions", "systemMedium");
    await waitFor("a link", async () => (await actions.locator(".hit-link").count()) > 0);
    await actions.locator(".hit-link").first().click();
    const link = await waitFor("a logged link", async () => {
      const links = await page.locator("#links .link-url").allTextContents();
      return links.find((url) => url.startsWith("larkspin://widget/"));
    });
    expect(new URL(link).searchParams.get("key") === key, `the link carries the key: ${link}`);
  });

  await check("a file rewritten by the host app shows up without reloading the page", async () => {
    await page.evaluate(() => { window.notReloaded = true; });
    const file = join(folder, "widgets.json");
    const snapshot = JSON.parse(readFileSync(file, "utf8"));
    const coming = widget(".widget.comingUp", "systemLarge");
    const shown = (await textsOf(coming)).map((t) => t.text);
    const meeting = snapshot.meetings.find((m) => shown.includes(m.title));
    expect(meeting, `Coming Up shows a meeting of the snapshot: ${shown}`);
    meeting.title = "Moved: budget talk";
    // As the host app writes it: a whole new file put in place at once.
    writeFileSync(`${file}.new`, JSON.stringify(snapshot));
    renameSync(`${file}.new`, file);
    await waitFor("the new title", async () =>
      (await textsOf(coming)).some((t) => t.text === "Moved: budget talk"), 3000);
    expect(await page.evaluate(() => window.notReloaded === true), "the page was not reloaded");
  });

  await check("a virtual clock moves a widget to its next entry by itself; any entry can be looked at", async () => {
    const coming = widget(".widget.comingUp", "systemSmall");
    await coming.locator(".widget-timeline").click();
    const entries = page.locator("#timeline-entries li");
    await waitFor("the timeline panel", async () => (await entries.count()) > 2);
    const strip = page.locator("#timeline-strip li");
    expect((await strip.count()) === (await entries.count()), "the strip shows every entry");
    await waitFor("the strip's pictures", () => strip.locator("img").evaluateAll((images) =>
      images.slice(0, 3).every((img) => img.complete && img.naturalWidth > 0)), 10000);
    // Two seconds before the second entry's date, played at real speed.
    const next = Number(await entries.nth(1).getAttribute("data-date"));
    const wall = new Intl.DateTimeFormat("sv-SE", {
      timeZone: "Europe/Berlin", year: "numeric", month: "2-digit", day: "2-digit",
      hour: "2-digit", minute: "2-digit", second: "2-digit",
    }).format(next - 2000).replace(" ", "T");
    await page.locator("#clock-at").fill(wall);
    await page.locator("#clock-form button[type=submit]").click();
    await waitFor("the first entry shown", async () =>
      (await entries.nth(0).getAttribute("class") || "").includes("current"));
    await waitFor("the second entry shown", async () =>
      (await entries.nth(1).getAttribute("class") || "").includes("current"), 5000);
    // Looking at a later entry shows it without touching the clock.
    const mode = await page.locator("#clock-mode").textContent();
    await entries.nth(2).locator("button").click();
    await waitFor("the looked-at entry", async () => (await coming.getAttribute("data-entry")) === "2");
    expect(await coming.locator(".widget-looking").isVisible(), "the widget says it shows another entry");
    expect((await page.locator("#clock-mode").textContent()) === mode, "the clock is as it was");
    await coming.locator(".widget-back").click();
    await waitFor("the current entry again", async () => (await coming.getAttribute("data-entry")) === "1");
  });
} finally {
  await context.close();
  rmSync(userDataDir, { recursive: true, force: true });
}

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
