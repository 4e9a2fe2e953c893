// The preview host in a real browser: the page at ADDRESS, served by `serve --demo` over the demo
// shared folder FOLDER, driven in Debian's chromium. Run by ./run, which starts and stops the
// program. Prints one line per check and a closing "N passed, N failed"; exits 1 on any failure.
//
// node preview.test.mjs ADDRESS FOLDER [CHROMIUM]
import { chromium } from "playwright-core";
import { mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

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
  // The page says its errors in the page: every dialog box it opens is counted as a fault.
  const dialogs = [];
  page.on("dialog", (dialog) => { dialogs.push(dialog.message()); dialog.dismiss(); });

  // The widgets of one kind and family, as figures on the desktop.
  const widget = (kindSuffix, family) =>
    page.locator(`figure.widget[data-kind$="${kindSuffix}"][data-family="${family}"]`).first();
  // What a widget's picture shows, as the server listed its texts: [{text, struck}].
  const textsOf = async (figure) => JSON.parse(await figure.locator(".widget-image").getAttribute("data-texts") || "[]");
  // The tick buttons of a widget.
  const ticksOf = (figure) => figure.locator(".hit[data-intent]");
  // WCAG 2.2 A and AA violations axe finds on the page as it is now: the hit regions inside a
  // widget's picture are left out of the target-size rule only (their size is the widget's design).
  async function axeViolations() {
    if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.evaluate(axeSource);
    return page.evaluate(async () => {
      const tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"];
      const all = await axe.run(document, { runOnly: { type: "tag", values: tags }, rules: { "target-size": { enabled: false } } });
      const sizes = await axe.run({ include: [document], exclude: [[".widget-hits"]] }, { runOnly: ["target-size"] });
      return [...all.violations, ...sizes.violations].map((v) =>
        `${v.id}: ${v.nodes.length} × ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")}`);
    });
  }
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
    await waitFor("a tick button", async () => (await ticksOf(today).count()) > 0);
    const tappedAt = Date.now();
    await ticksOf(today).first().click();
    const struck = await waitFor("a struck row", async () => (await textsOf(today)).find((t) => t.struck), 2500);
    await waitFor(`“${struck.text}” to leave`, async () =>
      !(await textsOf(today)).some((t) => t.text === struck.text), 6000);
    const seconds = (Date.now() - tappedAt) / 1000;
    // 3 s on the clock, plus the page's own delay in drawing the change on a busy machine.
    expect(seconds > 2.5 && seconds < 8, `left after ${seconds} s, not about 3 s`);
  });

  await check("a second tap within 3 s undoes the tick and the row stays", async () => {
    await waitFor("a tick button", async () => (await ticksOf(today).count()) > 0);
    const tick = ticksOf(today).first();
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

  await check("every tap region is a control naming what it does; the widget's buttons name their widget", async () => {
    const snapshot = JSON.parse(readFileSync(join(folder, "widgets.json"), "utf8"));
    await waitFor("ticks unpressed", async () => (await ticksOf(today).evaluateAll((ticks) =>
      ticks.every((t) => t.getAttribute("aria-pressed") === "false"))));
    const ticks = await ticksOf(today).evaluateAll((ticks) => ticks.map((t) => t.getAttribute("aria-label")));
    const titles = new Set(snapshot.reminders.map((r) => r.title));
    expect(ticks.length > 1 && ticks.every((label) => /^Complete /.test(label) && titles.has(label.slice(9))),
      `each tick completes a reminder of the snapshot, by its title: ${ticks}`);
    expect(new Set(ticks).size === ticks.length, `no two ticks are named alike: ${ticks}`);
    const coming = widget(".widget.comingUp", "systemLarge");
    const links = await coming.locator(".hit-link").evaluateAll((links) => links.map((l) => l.getAttribute("aria-label")));
    const meetings = new Set(snapshot.meetings.map((m) => `Open ${m.title}`));
    expect(links.length > 0 && links.every((label) => meetings.has(label)), `each row opens its meeting: ${links}`);
    const actions = await widget(".widget.actions", "systemMedium").locator(".hit-link")
      .evaluateAll((links) => links.map((l) => l.getAttribute("aria-label")));
    expect(actions.join("|") === "New Meeting|New Note|Ramble", `the quick actions say what they make: ${actions}`);

    const caption = await today.locator(".widget-title").textContent();
    for (const [tool, name] of [[".widget-timeline", `Timeline of ${caption}`], [".widget-remove", `Remove ${caption}`]])
      expect(await today.locator(tool).getAttribute("aria-label") === name, `${tool} is named “${name}”`);
    const large = widget(".widget.today", "systemLarge");
    const largeTitle = await large.locator(".widget-title").textContent();
    expect(await large.locator(".widget-configure").getAttribute("aria-label") === `Edit ${largeTitle}`, "Edit names its widget");

    // The picture's one text alternative is what it shows in reading order; no second copy.
    const texts = await textsOf(today);
    const alt = await today.locator(".widget-image").getAttribute("alt");
    expect(alt === texts.map((t) => t.text + (t.struck ? " (completed)" : "")).join(", "), `the picture says its texts in order: ${alt}`);
    const title = texts.find((t) => titles.has(t.text)).text;
    const copies = await today.evaluate((figure, title) =>
      [...figure.querySelectorAll("*")].filter((e) => e.children.length === 0 && e.textContent.includes(title)).length, title);
    expect(copies === 0, `“${title}” is said once, by the picture`);
  });

  await check("from the keyboard, Space ticks and Space again undoes it, the focus staying on the tick", async () => {
    const tick = ticksOf(today).first();
    await waitFor("the tick unpressed", async () => (await tick.getAttribute("aria-pressed")) === "false");
    const name = await tick.getAttribute("aria-label");
    const reminder = name.slice("Complete ".length);
    await tick.focus();
    await page.keyboard.press("Space");
    await waitFor("the drawn tick", async () => (await textsOf(today)).some((t) => t.text === reminder && t.struck), 2500);
    const focused = () => page.evaluate(() => [document.activeElement.getAttribute("aria-label"), document.activeElement.getAttribute("aria-pressed")]);
    const [ticked, pressed] = await focused();
    expect(ticked === `Undo completing ${reminder}` && pressed === "true", `the focused tick is pressed: ${ticked}, ${pressed}`);
    await waitFor("the tick announced", async () => (await page.locator("#announcer").textContent()).includes(`Completed ${reminder}`), 1000);
    await page.keyboard.press("Space");
    await waitFor(`“${reminder}” no longer struck`, async () =>
      (await textsOf(today)).some((t) => t.text === reminder && !t.struck), 2500);
    await new Promise((resolve) => setTimeout(resolve, 3500));
    expect((await textsOf(today)).some((t) => t.text === reminder && !t.struck), `“${reminder}” is still listed, unticked`);
    const [after, afterPressed] = await focused();
    expect(after === name && afterPressed === "false", `the focus is still on the tick: ${after}`);
  });

  await check("axe finds no WCAG 2.2 AA violation in light and dark", async () => {
    for (const scheme of ["light", "dark"]) {
      await page.locator(`input[name=scheme][value=${scheme}]`).check();
      await waitFor(`the ${scheme} pictures`, async () => (await page.locator(".widget-image").evaluateAll((images, scheme) =>
        images.every((img) => img.complete && (img.getAttribute("src") || "").includes(`scheme=${scheme}`)), scheme)), 10000);
      const violations = await axeViolations();
      expect(violations.length === 0, `${scheme}:\n       ${violations.join("\n       ")}`);
    }
    await page.locator("input[name=scheme][value=auto]").check();
  });

  await check("the scheme follows the browser until the person chooses one, and the choice is kept", async () => {
    const dark = () => page.evaluate(() => document.documentElement.classList.contains("dark"));
    for (const preferred of ["dark", "light"]) {
      await page.emulateMedia({ colorScheme: preferred });
      await waitFor(`the page ${preferred}`, async () => (await dark()) === (preferred === "dark"));
    }
    await page.locator("input[name=scheme][value=light]").check();
    await page.emulateMedia({ colorScheme: "dark" });
    await page.reload();
    await waitFor("the page drawn", async () => (await page.locator("figure.widget").count()) === 8);
    expect(!(await dark()), "the chosen light scheme outlives a reload and the browser's dark preference");
    expect(await page.locator("input[name=scheme][value=light]").isChecked(), "the choice is shown");
    await page.locator("input[name=scheme][value=auto]").check();
    await waitFor("the browser's dark preference again", dark);
    await page.emulateMedia({ colorScheme: "light" });
  });

  await check("an error is said in the page, never in a dialog box", async () => {
    await waitFor("the scenario menu", () => page.locator("#scenario").isVisible());
    await page.evaluate(() => {
      const select = document.querySelector("#scenario");
      select.append(new Option("gone", "no-such-scenario"));
      select.value = "no-such-scenario";
      select.dispatchEvent(new Event("change"));
    });
    await waitFor("the error line", () => page.locator("#problem").isVisible());
    expect((await page.locator("#problem-text").textContent()).includes("no such scenario"), "the server's reason is shown");
    expect(await page.locator("#problem").getAttribute("role") === "alert", "the error line is an alert region");
    expect(dialogs.length === 0, `no dialog box: ${dialogs}`);
    await page.locator("#problem-dismiss").click();
    await page.evaluate(() => document.querySelector("#scenario option[value=no-such-scenario]")?.remove());
  });

  await check("a tick plays its moves: sampled while they run, they end on the next entry", async () => {
    await waitFor("a tick button", async () => (await ticksOf(today).count()) > 0);
    const id = await today.getAttribute("data-id");
    // Samples every display frame of the moves that play over the widget's picture, with a digest
    // of all its pixels.
    await page.evaluate((id) => {
      window.pixelDigest = (data) => {
        let digest = 2166136261;
        for (let i = 0; i < data.length; i += 7) digest = Math.imul(digest ^ data[i], 16777619) >>> 0;
        return `${data.length}:${digest}`;
      };
      // The moves' strips are found again by their addresses.
      performance.setResourceTimingBufferSize(10000);
      performance.clearResourceTimings();
      window.motionSamples = [];
      const sample = () => {
        const canvas = document.querySelector(`figure.widget[data-id="${id}"] .widget-motion`);
        if (canvas) {
          const context = canvas.getContext("2d");
          const middle = context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
          const all = context.getImageData(0, 0, canvas.width, canvas.height).data;
          window.motionSamples.push({ progress: Number(canvas.dataset.progress), alpha: middle[3],
            digest: window.pixelDigest(all) });
        }
        requestAnimationFrame(sample);
      };
      requestAnimationFrame(sample);
    }, id);
    await ticksOf(today).first().click();
    const struck = await waitFor("a struck row", async () => (await textsOf(today)).find((t) => t.struck), 2500);
    await waitFor(`“${struck.text}” to leave`, async () =>
      !(await textsOf(today)).some((t) => t.text === struck.text), 6000);
    // The move ends on the picture of the entry shown, with nothing left over it.
    const shownPicture = () => today.evaluate((figure) => ({
      src: figure.querySelector(".widget-image").dataset.src, entry: figure.dataset.entry,
      moving: !!figure.querySelector(".widget-motion"),
    }));
    await waitFor("the move to end on the entry shown", async () => {
      const shown = await shownPicture();
      return !shown.moving && shown.src.includes(`entry=${shown.entry}&`);
    }, 4000);
    const samples = await page.evaluate(() => window.motionSamples);
    const during = samples.filter((s) => s.progress > 0 && s.progress < 1);
    expect(during.length >= 3, `the moves were drawn in several frames: ${JSON.stringify(samples.slice(0, 20))}`);
    expect(during.every((s) => s.alpha > 0), "every sampled frame shows a picture");
    // Each display frame shows one frame the server drew, as it is: never two blended, in which
    // a row that moved would show at two places.
    const drawn = await page.evaluate(async (id) => {
      const digests = [];
      const strips = performance.getEntriesByType("resource").map((entry) => entry.name)
        .filter((name) => name.includes(`/api/widgets/${encodeURIComponent(id)}/transition?`));
      for (const url of strips) {
        const frames = Number(new URL(url).searchParams.get("frames"));
        const image = await createImageBitmap(await (await fetch(url)).blob());
        const height = Math.round(image.height / frames);
        const canvas = document.createElement("canvas");
        canvas.width = image.width;
        canvas.height = height;
        const context = canvas.getContext("2d");
        for (let i = 0; i < frames; i++) {
          context.clearRect(0, 0, image.width, height);
          context.drawImage(image, 0, i * height, image.width, height, 0, 0, image.width, height);
          digests.push(window.pixelDigest(context.getImageData(0, 0, image.width, height).data));
        }
      }
      return digests;
    }, id);
    const known = new Set(drawn);
    const blended = during.filter((s) => !known.has(s.digest));
    expect(drawn.length > 0 && blended.length === 0,
      `${blended.length} of ${during.length} sampled frames are not one drawn frame`);
  });

  await check("a tick's box has one look from the tap to the settle, in a screencast of the page", async () => {
    const tick = ticksOf(today).first();
    await waitFor("the tick unpressed", async () => (await tick.getAttribute("aria-pressed")) === "false", 8000);
    // The page loads the tapped look of every entry it shows, before any tap.
    await waitFor("the tapped look at hand", () =>
      today.evaluate((figure) => !!(figure.tappedLook && figure.tappedLook.ready)));
    await tick.hover();
    const box = await tick.boundingBox();
    const viewport = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
    const cdp = await context.newCDPSession(page);
    const frames = [];
    cdp.on("Page.screencastFrame", ({ data, sessionId }) => {
      frames.push(data);
      cdp.send("Page.screencastFrameAck", { sessionId }).catch(() => {});
    });
    await cdp.send("Page.startScreencast", {
      format: "png", everyNthFrame: 1, maxWidth: viewport.width, maxHeight: viewport.height,
    });
    await page.waitForTimeout(300);
    const before = frames.length;
    await tick.click();
    // Until the move to the ticked entry is over: well before the row leaves, 3 s after the tap.
    const settled = () => today.evaluate((figure) => {
      const tick = figure.querySelector(".hit[data-intent]");
      return tick && tick.getAttribute("aria-pressed") === "true" && !figure.querySelector(".widget-motion") &&
        !figure.querySelector(".tick-look") && figure.shownPicture.url === figure.querySelector(".widget-image").dataset.src;
    });
    await waitFor("the ticked entry at rest", settled, 2800);
    await page.waitForTimeout(100);
    await cdp.send("Page.stopScreencast");
    await cdp.detach();
    expect(before > 0 && frames.length - before >= 3, `the screencast has frames: ${before}, ${frames.length}`);
    // The box's pixels in every frame, compared as looks: a look is the same when the pixels
    // differ by less than a rounding. Decoded in a blank page, which no content policy binds.
    const scratch = await context.newPage();
    const looks = await scratch.evaluate(async ({ frames, box, width }) => {
      const canvas = document.createElement("canvas");
      const context = canvas.getContext("2d", { willReadFrequently: true });
      const shown = [];
      for (const data of frames) {
        const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
        const scale = image.width / width;
        const [x, y, w, h] = [box.x, box.y, box.width, box.height].map((v) => Math.round(v * scale));
        canvas.width = w;
        canvas.height = h;
        context.drawImage(image, x, y, w, h, 0, 0, w, h);
        shown.push(Array.from(context.getImageData(0, 0, w, h).data));
      }
      const alike = (a, b) => a.reduce((sum, v, i) => sum + Math.abs(v - b[i]), 0) / a.length < 2;
      const sequence = [];
      for (const pixels of shown)
        if (!sequence.length || !alike(sequence[sequence.length - 1].pixels, pixels))
          sequence.push({ pixels, frames: 1 });
        else sequence[sequence.length - 1].frames++;
      return sequence.map((look) => look.frames);
    }, { frames: frames.slice(before - 1), box, width: viewport.width });
    await scratch.close();
    expect(looks.length === 2, `the box had ${looks.length} looks from the tap to the settle (frames of each: ${looks})`);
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
    expect(await dialog.evaluate((sheet) => getComputedStyle(sheet).backgroundColor.match(/[\d.]+/g).length === 3 ||
      Number(getComputedStyle(sheet).backgroundColor.match(/[\d.]+/g)[3]) === 1), "the sheet is opaque");
    const violations = await axeViolations();
    expect(violations.length === 0, `with the sheet open:\n       ${violations.join("\n       ")}`);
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
    const violations = await axeViolations();
    expect(violations.length === 0, `with a timeline open:\n       ${violations.join("\n       ")}`);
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
  await check("a page of another site cannot hide requests in a body the server refuses", async () => {
    const server = new URL(address);
    const api = async (path) => (await fetch(new URL(path, address))).json();
    const before = await api("/api/state");
    const today = before.widgets.find((w) => todayKind(w.kind));
    const tick = (await api(`/api/widgets/${today.id}/view`)).regions.find((r) => r.intent);
    expect(tick, "the Today widget has a tick to tap");
    const files = () => Object.fromEntries(readdirSync(folder).map((name) => {
      try { return [name, readFileSync(join(folder, name), "utf8")]; } catch { return [name, null]; }
    }));
    const filesBefore = files();
    // Whole requests as the page sends them (its header included), one after another, as the
    // body of a plain-text POST that another site may send without asking.
    const request = (path, body) => `POST ${path} HTTP/1.1\r\nHost: ${server.host}\r\n` +
      `Content-Type: application/json\r\nX-Larkspin-Preview: 1\r\n` +
      `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`;
    const hidden = [
      request("/api/scenario", JSON.stringify({ name: "emptySnapshot" })),
      request("/api/widgets", JSON.stringify({ kind: today.kind, family: "systemSmall" })),
      request("/api/clock", JSON.stringify({ at: 0, rate: 0 })),
      request(`/api/widgets/${today.id}/tap`, JSON.stringify({ x: tick.x + tick.width / 2, y: tick.y + tick.height / 2 })),
    ].join("");
    const attack = `<!doctype html><title>other site</title><script>
      const body = ${JSON.stringify(hidden)};
      const paths = ["/api/scenario", "/api/widgets", "/api/clock", "/api/widgets/${today.id}/tap", "/api/state", "/nothing"];
      Promise.allSettled(paths.map((path) => fetch(${JSON.stringify(server.origin)} + path,
        { mode: "no-cors", method: "POST", headers: { "Content-Type": "text/plain" }, body })))
        .then(() => { document.title = "sent"; });
    </script>`;
    // Another site: another name and port on this machine.
    const other = createServer((_, response) => {
      response.writeHead(200, { "Content-Type": "text/html" });
      response.end(attack);
    });
    await new Promise((resolve) => other.listen(0, "127.0.0.1", resolve));
    const attacker = await context.newPage();
    try {
      await attacker.goto(`http://localhost:${other.address().port}/`);
      await waitFor("the other site's requests", async () => (await attacker.title()) === "sent");
      await new Promise((resolve) => setTimeout(resolve, 1000));
    } finally {
      await attacker.close();
      other.close();
    }
    const after = await api("/api/state");
    expect(after.scenario === before.scenario, `the scenario stays ${before.scenario}: ${after.scenario}`);
    const ids = (state) => state.widgets.map((w) => w.id).join(",");
    expect(ids(after) === ids(before), `the widgets stay: ${ids(before)} / ${ids(after)}`);
    expect(after.clock.rate === before.clock.rate && after.clock.virtual === before.clock.virtual,
      `the clock stays: ${JSON.stringify(after.clock)}`);
    expect(JSON.stringify(files()) === JSON.stringify(filesBefore), "the shared folder is as it was");
  });
} finally {
  await context.close();
  rmSync(userDataDir, { recursive: true, force: true });
}

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
