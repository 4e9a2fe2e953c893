// The preview page: draws the desktop the server's widget host keeps, and sends the user's taps,
// placements, configurations and clock settings back. The server tells the page of every change
// through one event stream; the page then fetches the desktop's state once.
"use strict";

const $ = (selector, root = document) => root.querySelector(selector);
const familyNames = { systemSmall: "Small", systemMedium: "Medium", systemLarge: "Large" };

const darkQuery = matchMedia("(prefers-color-scheme: dark)");

const page = {
  state: null,        // the last /api/state answer
  // The person's choice of scheme ("light" or "dark"), or "auto": the browser's preference.
  choice: ["light", "dark"].includes(localStorage.getItem("larkspin.scheme")) ? localStorage.getItem("larkspin.scheme") : "auto",
  scheme: "light",    // the scheme shown: the choice, or what the browser prefers
  looking: new Map(), // widget id -> entry index looked at instead of the current one
  selected: null,     // widget id whose timeline the panel shows
  views: new Map(),   // widget id -> the last view answer drawn
  asked: new Map(),   // widget id -> what its view was last asked for (generation, entry, scheme)
  tapped: new Map(),  // widget id -> the generation a tick was tapped at, until a newer one is drawn
  drawnOnce: false,   // changes are announced only after the first drawing
  quietUntil: 0,      // performance.now() until which changes are not announced (a tap's own)
  fetching: false,
  again: false,
  clockBase: null,    // {now, rate, virtual, at: performance.now()} for the running clock face
};

// ---- talking to the server ----

async function api(method, path, body) {
  // The server takes changes only with this header, which a page of another site cannot send.
  const init = { method, headers: method === "GET" ? {} : { "X-Larkspin-Preview": "1" } };
  if (body !== undefined) {
    init.headers["Content-Type"] = "application/json";
    init.body = JSON.stringify(body);
  }
  const response = await fetch(path, init);
  const text = await response.text();
  let data = null;
  try { data = text ? JSON.parse(text) : null; } catch { data = { error: text }; }
  if (!response.ok) throw new Error((data && data.error) || response.statusText);
  return data;
}

function listen() {
  const connection = $("#connection");
  const events = new EventSource("/api/events");
  events.addEventListener("changed", () => refresh());
  events.onopen = () => {
    connection.textContent = "live";
    connection.className = "connection live";
    // A restarted server counts its timelines' generations afresh: ask every view again.
    page.asked.clear();
    refresh();
  };
  events.onerror = () => {
    connection.textContent = "reconnecting…";
    connection.className = "connection lost";
  };
}

// Fetches the state once for any number of change events that arrive meanwhile.
async function refresh() {
  if (page.fetching) { page.again = true; return; }
  page.fetching = true;
  try {
    do {
      page.again = false;
      const state = await api("GET", "/api/state");
      page.state = state;
      await draw(state);
    } while (page.again);
  } catch (error) {
    console.error(error);
  } finally {
    page.fetching = false;
  }
}

// Errors are said in the page (a role="alert" line), never in a dialog box that stops everything.
function report(error) {
  console.error(error);
  $("#problem-text").textContent = error.message || String(error);
  $("#problem").hidden = false;
}

// Says a change to screen-reader users through the polite live region; a message repeated is
// said again.
function announce(message) {
  const region = $("#announcer");
  region.textContent = region.textContent === message ? `${message}\u00a0` : message;
}

// ---- drawing ----

// The widgets first: the gallery's pictures would wait for the same drawing on the server, and the
// logs' rows for the page's own time. The gallery follows once the changes have settled (a
// rewritten folder reloads the timelines one by one, each with its own change event).
async function draw(state) {
  const drawing = drawWidgets(state.widgets); // asks the changed views before anything else
  drawScenarios(state);
  drawClock(state.clock);
  const changed = await drawing;
  drawTimeline();
  // The logs last: rebuilding up to 200 rows kept the page from handling the views' answers.
  drawLinks(state.links);
  drawRequests(state.requests);
  clearTimeout(page.galleryTimer);
  page.galleryTimer = setTimeout(() => drawGallery(page.state.gallery, page.state.folderVersion), 300);
  // What a tap changed is said by the tap itself, not again as widgets that changed.
  if (page.drawnOnce && changed.length && performance.now() > page.quietUntil) {
    announce(changed.length > 2 ? `${changed.length} widgets changed` : `${changed.join(" and ")} changed`);
  }
  page.drawnOnce = true;
}

// Makes a container's children match `items` without replacing those that stay, so that the
// focus and the screen reader's place survive an update. `key` names an item, `make` builds its
// element and `update` brings an element up to its item.
function syncChildren(container, items, key, make, update) {
  const old = new Map();
  for (const child of container.children) old.set(child.dataset.key, child);
  const focused = container.contains(document.activeElement) ? [...container.children].indexOf(
    [...container.children].find((child) => child.contains(document.activeElement))) : -1;
  const elements = items.map((item, index) => {
    const k = key(item, index);
    let element = old.get(k);
    if (element) old.delete(k);
    else { element = make(item, index); element.dataset.key = k; }
    update(element, item, index);
    return element;
  });
  elements.forEach((element, index) => {
    if (container.children[index] !== element) container.insertBefore(element, container.children[index] || null);
  });
  for (const gone of old.values()) gone.remove();
  // The focused control went away (a ticked reminder left): its neighbour takes the focus.
  if (focused >= 0 && !container.contains(document.activeElement) && elements.length) {
    const next = elements[Math.min(focused, elements.length - 1)];
    (next.matches("button, [tabindex]") ? next : next.querySelector("button"))?.focus();
  }
}

// Formats are made once per zone: making one costs far more than using it, and the request log
// formats up to 200 moments at a time.
const formats = new Map();
function formatMoment(ms, withDate = true) {
  const zone = page.state && page.state.clock.zone;
  const key = `${zone}/${withDate}`;
  if (!formats.has(key)) {
    const options = { hour: "2-digit", minute: "2-digit", second: "2-digit", hour12: false };
    if (withDate) Object.assign(options, { weekday: "short", day: "numeric", month: "short" });
    try {
      formats.set(key, new Intl.DateTimeFormat(undefined, { ...options, timeZone: zone || undefined }));
    } catch {
      formats.set(key, null);
    }
  }
  const format = formats.get(key);
  return format ? format.format(ms) : new Date(ms).toLocaleString();
}

function drawScenarios(state) {
  const tool = $("#scenario-tool");
  tool.hidden = !state.demo;
  if (!state.demo) return;
  const select = $("#scenario");
  if (select.options.length !== state.scenarios.length) {
    select.replaceChildren(...state.scenarios.map((s) => new Option(s.name, s.id)));
  }
  if (state.scenario && document.activeElement !== select) select.value = state.scenario;
}

function drawClock(clock) {
  // The moment field starts at the preview's own now, and follows it after each change of the
  // clock, but never while someone is typing in it.
  const setting = `${clock.virtual}/${clock.rate}`;
  const field = $("#clock-at");
  if (page.clockSetting !== setting && document.activeElement !== field) field.value = localInputValue(clock.now);
  page.clockSetting = setting;
  page.clockBase = { now: clock.now, rate: clock.virtual ? clock.rate : 1, virtual: clock.virtual, at: performance.now() };
  $("#clock-mode").textContent = clock.virtual
    ? (clock.rate === 0 ? "virtual, paused" : `virtual, ${clock.rate}×`)
    : "real clock";
  document.querySelectorAll("#clock-panel [data-rate]").forEach((button) => {
    button.setAttribute("aria-pressed", String(clock.virtual && Number(button.dataset.rate) === clock.rate));
  });
  $("#clock-real").setAttribute("aria-pressed", String(!clock.virtual));
  syncChildren($("#clock-presets"), clock.presets || [], (preset) => preset.name, () => {
    const button = document.createElement("button");
    button.type = "button";
    button.addEventListener("click", () => {
      const base = page.clockBase;
      setClock({ mode: "virtual", at: Number(button.dataset.at), rate: base && base.virtual ? base.rate : 1 });
    });
    return button;
  }, (button, preset) => {
    button.textContent = preset.name;
    button.dataset.at = preset.at;
  });
  tickClockFace();
}

function clockNow() {
  const base = page.clockBase;
  if (!base) return Date.now();
  return base.now + (performance.now() - base.at) * base.rate;
}

function tickClockFace() {
  const face = $("#clock-now");
  const now = clockNow();
  face.textContent = formatMoment(now);
  face.dateTime = new Date(now).toISOString();
}

// The gallery is drawn again only when what it shows changed: each preview picture is a
// snapshot request (or a placeholder request) that the host logs.
function drawGallery(gallery, folderVersion) {
  const placeholder = $("#gallery-placeholder").checked;
  const signature = JSON.stringify([gallery, folderVersion, page.scheme, placeholder]);
  if (page.gallerySignature === signature) return;
  page.gallerySignature = signature;
  const list = $("#gallery");
  list.replaceChildren(...gallery.map((widget) => {
    const item = document.createElement("li");
    const preview = document.createElement("img");
    preview.className = "gallery-preview";
    const family = widget.families[0];
    preview.alt = `${widget.name}, as the gallery shows it`;
    preview.src = `/api/gallery/image?kind=${encodeURIComponent(widget.kind)}&family=${family}` +
      `&scheme=${page.scheme}&placeholder=${placeholder ? 1 : 0}&v=${folderVersion}`;
    const name = document.createElement("div");
    name.className = "name";
    name.textContent = widget.name;
    const description = document.createElement("p");
    description.textContent = widget.description;
    const row = document.createElement("div");
    row.className = "row";
    for (const family of widget.families) {
      const add = document.createElement("button");
      add.type = "button";
      add.textContent = `Add ${familyNames[family] || family}`;
      add.dataset.kind = widget.kind;
      add.dataset.family = family;
      add.setAttribute("aria-label", `Add ${familyNames[family] || family} ${widget.name}`);
      add.addEventListener("click", () =>
        api("POST", "/api/widgets", { kind: widget.kind, family })
          .then(() => announce(`Added ${widget.name}, ${familyNames[family] || family}`), report));
      row.append(add);
    }
    const words = document.createElement("div");
    words.append(name, description, row);
    item.append(preview, words);
    return item;
  }));
}

// The logs are drawn again only when they grew: the request log holds up to 200 rows, and a change
// brings several state answers in a row.
function unchanged(list, items) {
  const signature = `${items.length}/${items.length ? items[items.length - 1].at : ""}`;
  if (list.dataset.signature === signature) return true;
  list.dataset.signature = signature;
  return false;
}

function drawLinks(links) {
  const list = $("#links");
  if (unchanged(list, links)) return;
  list.replaceChildren(...links.slice().reverse().map((link) => {
    const item = document.createElement("li");
    const time = document.createElement("time");
    time.textContent = formatMoment(link.at, false);
    const url = document.createElement("code");
    url.className = "link-url";
    url.textContent = link.url;
    item.append(time, url);
    return item;
  }));
}

function drawRequests(requests) {
  const list = $("#requests");
  if (unchanged(list, requests)) return;
  list.replaceChildren(...requests.slice().reverse().map((request) => {
    const item = document.createElement("li");
    const time = document.createElement("time");
    time.textContent = formatMoment(request.at, false);
    const what = document.createElement("strong");
    what.textContent = request.request;
    const kind = document.createElement("span");
    kind.className = "kind";
    kind.textContent = ` ${request.kind}${request.widget ? " · " + request.widget : ""}${request.detail ? " · " + request.detail : ""}`;
    item.append(time, what, kind);
    return item;
  }));
}

async function drawWidgets(widgets) {
  const container = $("#widgets");
  $("#empty-desktop").hidden = widgets.length > 0;
  const known = new Set(widgets.map((w) => w.id));
  for (const figure of [...container.children]) {
    if (!known.has(figure.dataset.id)) {
      page.views.delete(figure.dataset.id);
      page.looking.delete(figure.dataset.id);
      figure.remove();
    }
  }
  if (page.selected && !known.has(page.selected)) page.selected = null;
  const draws = [];
  widgets.forEach((widget, index) => {
    let figure = container.querySelector(`[data-id="${CSS.escape(widget.id)}"]`);
    if (!figure) figure = makeWidget(widget);
    if (container.children[index] !== figure) container.insertBefore(figure, container.children[index] || null);
    draws.push(drawWidget(figure, widget));
  });
  // The names of the widgets whose content changed, other than by the person's own tap.
  return (await Promise.all(draws)).filter(Boolean);
}

function widgetTitle(widget) {
  const title = widget.configurable && widget.placeName ? `${widget.name} · ${widget.placeName}` : widget.name;
  return `${title} · ${familyNames[widget.family] || widget.family}`;
}

function makeWidget(widget) {
  const figure = $("#widget-template").content.firstElementChild.cloneNode(true);
  figure.dataset.id = widget.id;
  const frame = $(".widget-frame", figure);
  frame.addEventListener("click", (event) => {
    const box = frame.getBoundingClientRect();
    tap(figure.dataset.id, (event.clientX - box.left) * scaleOf(frame), (event.clientY - box.top) * scaleOf(frame));
  });
  $(".widget-remove", figure).addEventListener("click", () => {
    const title = figure.dataset.title;
    api("DELETE", `/api/widgets/${encodeURIComponent(figure.dataset.id)}`)
      .then(() => announce(`Removed ${title}`), report);
  });
  $(".widget-timeline", figure).addEventListener("click", () => {
    page.selected = page.selected === figure.dataset.id ? null : figure.dataset.id;
    drawTimeline();
  });
  $(".widget-configure", figure).addEventListener("click", () => configure(figure.dataset.id));
  $(".widget-back", figure).addEventListener("click", () => {
    page.looking.delete(figure.dataset.id);
    refresh();
  });
  return figure;
}

// Widget points per CSS pixel of the drawn frame (1 unless the page is narrower than the widget).
function scaleOf(frame) {
  const width = Number(frame.dataset.width) || frame.clientWidth;
  return frame.clientWidth ? width / frame.clientWidth : 1;
}

async function drawWidget(figure, widget) {
  const frame = $(".widget-frame", figure);
  frame.style.width = `${widget.width}px`;
  figure.style.width = `${widget.width}px`; // notes wrap beneath the widget, never widen it
  frame.style.height = `${widget.height}px`;
  frame.dataset.width = widget.width;
  figure.dataset.kind = widget.kind;
  figure.dataset.family = widget.family;
  figure.classList.toggle("selected", page.selected === widget.id);
  const title = widgetTitle(widget);
  figure.dataset.title = title;
  $(".widget-title", figure).textContent = title;
  // The widget's own buttons say which widget they act on.
  $(".widget-configure", figure).hidden = !widget.configurable;
  $(".widget-configure", figure).setAttribute("aria-label", `Edit ${title}`);
  $(".widget-timeline", figure).setAttribute("aria-label", `Timeline of ${title}`);
  $(".widget-timeline", figure).setAttribute("aria-pressed", String(page.selected === widget.id));
  $(".widget-remove", figure).setAttribute("aria-label", `Remove ${title}`);
  $(".widget-back", figure).setAttribute("aria-label", `Back to now, ${title}`);

  const notes = $(".widget-notes", figure);
  notes.replaceChildren(...(widget.notes || []).map((text) => {
    const note = document.createElement("span");
    note.className = "note";
    note.textContent = text;
    return note;
  }));

  let entry = widget.current;
  const looked = page.looking.get(widget.id);
  if (looked !== undefined && looked < widget.entries.length) entry = looked;
  else page.looking.delete(widget.id);
  const looking = page.looking.has(widget.id);
  figure.classList.toggle("looking", looking);
  $(".widget-looking", figure).hidden = !looking;
  $(".widget-looking-index", figure).textContent = `${entry + 1} of ${widget.entries.length}`;

  // A view already drawn for the same timeline, entry, scheme and mode is not asked again: only
  // the widgets that changed cost a picture.
  const asking = `${widget.generation}/${entry}/${page.scheme}/${shownMode()}`;
  if (page.asked.get(widget.id) === asking) return null;
  page.asked.set(widget.id, asking);
  const view = await inTurn(() => api("GET", `/api/widgets/${encodeURIComponent(widget.id)}/view?entry=${entry}&scheme=${page.scheme}`))
    .catch(() => null);
  if (!view || page.asked.get(widget.id) !== asking) {
    if (!view && page.asked.get(widget.id) === asking) page.asked.delete(widget.id);
    return null;
  }
  const before = page.views.get(widget.id);
  page.views.set(widget.id, view);
  figure.dataset.entry = String(view.entry);
  await showWidgetPicture(figure, widget, view); // web/motion.js
  // The picture's text alternative changes with the picture.
  const image = $(".widget-image", figure);
  image.alt = describe(view);
  image.dataset.texts = JSON.stringify(view.texts);
  const tappedAt = page.tapped.get(widget.id);
  const ownTap = tappedAt !== undefined;
  if (ownTap && view.generation !== tappedAt) page.tapped.delete(widget.id);
  drawHits(figure, widget, view);
  const changed = before && describe(before) !== describe(view) && !ownTap;
  return changed ? figure.dataset.title : null;
}

// At most three view requests at a time. The server draws one picture at a time anyway, and the
// browser opens only six connections to it (one is the event stream): with every widget's view
// asked at once, the pictures of the views already answered waited for a free connection.
const turns = { running: 0, waiting: [] };
async function inTurn(ask) {
  if (turns.running >= 3) await new Promise((go) => turns.waiting.push(go));
  turns.running++;
  try {
    return await ask();
  } finally {
    turns.running--;
    turns.waiting.shift()?.();
  }
}

// The picture's one text alternative: what it shows, in reading order.
function describe(view) {
  return view.description ?? view.texts.map((t) => t.text).join(", ");
}

// The regions of the picture that take taps, as buttons over it that say what each does. They are
// updated in place (keyed by what they act on), so a focused tick keeps the focus when the
// widget is drawn again and Space undoes the tick.
function drawHits(figure, widget, view) {
  const hits = $(".widget-hits", figure);
  hits.setAttribute("aria-label", figure.dataset.title);
  // The widget URL takes the taps that no link or button takes: it lies beneath them all.
  const isWidgetUrl = (r) => r.kind === "widgetURL";
  const regions = [...view.regions.filter(isWidgetUrl), ...view.regions.filter((r) => !isWidgetUrl(r))];
  const seen = new Map();
  const keyOf = (region) => {
    const k = `${region.kind}|${region.intent || ""}|${region.subject || region.label}`;
    seen.set(k, (seen.get(k) || 0) + 1);
    return `${k}|${seen.get(k)}`;
  };
  const awaiting = page.tapped.has(widget.id);
  syncChildren(hits, regions, keyOf, () => {
    const button = document.createElement("button");
    button.type = "button";
    button.addEventListener("click", (event) => {
      event.stopPropagation();
      const region = button.region;
      const frame = $(".widget-frame", figure);
      const box = frame.getBoundingClientRect();
      const scale = scaleOf(frame);
      // A keyboard press has no pointer position: tap the region's middle.
      const x = event.detail === 0 ? region.x + region.width / 2 : (event.clientX - box.left) * scale;
      const y = event.detail === 0 ? region.y + region.height / 2 : (event.clientY - box.top) * scale;
      tapRegion(figure, button, x, y);
    });
    return button;
  }, (button, region) => {
    button.region = region;
    button.className = `hit hit-${region.kind}`;
    button.style.left = `${(region.x / widget.width) * 100}%`;
    button.style.top = `${(region.y / widget.height) * 100}%`;
    button.style.width = `${(region.width / widget.width) * 100}%`;
    button.style.height = `${(region.height / widget.height) * 100}%`;
    if (region.intent) button.dataset.intent = region.intent;
    // Until the drawn entry of a tapped tick comes, the tap's own answer stands.
    if (awaiting && button.classList.contains("awaiting")) return;
    button.classList.remove("awaiting");
    button.setAttribute("aria-label", region.label || (region.kind === "link" ? "Open" : "Button"));
    if (region.pressed === undefined) button.removeAttribute("aria-pressed");
    else button.setAttribute("aria-pressed", String(region.pressed));
  });
  if (!awaiting) {
    hits.querySelectorAll(".awaiting").forEach((button) => button.classList.remove("awaiting"));
    // The tapped box stays until the new entry's picture is at rest under it: then both are alike.
    if (!pictureMoving(figure)) removeTappedLooks(figure);
    else figure.addEventListener("picturesettled", () => {
      if (!page.tapped.has(widget.id)) removeTappedLooks(figure);
    }, { once: true });
  }
  if (view.regions.some((region) => region.pressed !== undefined)) loadTappedLook(figure, widget, view);
}

// The picture a tapped tick takes its box from, loaded before any tap so that the box shows at once.
function loadTappedLook(figure, widget, view) {
  const url = tappedPictureUrl(widget.id, view.entry, generationOfView(view), page.scheme, shownMode());
  if (figure.tappedLook && figure.tappedLook.url === url) return;
  const look = { url, ready: false, image: null };
  figure.tappedLook = look;
  decodedImage(url).then((image) => {
    look.image = image;
    look.ready = !!image;
  });
}

// Shows over a tapped tick its box as the next entry draws it. Without that picture at hand
// (another mode or scheme since, or the server slow), the drawn box stands until the next
// entry comes: one look either way.
function showTappedLook(figure, button) {
  button.querySelector(".tick-look")?.remove();
  const widget = page.state.widgets.find((w) => w.id === figure.dataset.id);
  const view = page.views.get(figure.dataset.id);
  const look = figure.tappedLook;
  if (!widget || !view || !look || !look.ready) return;
  if (look.url !== tappedPictureUrl(widget.id, view.entry, generationOfView(view), page.scheme, shownMode())) return;
  const region = button.region;
  const clip = document.createElement("span");
  clip.className = "tick-look";
  clip.setAttribute("aria-hidden", "true");
  // The loaded image itself shows in the very next frame; a copy (two ticks tapped at once) may
  // take a frame longer, during which the drawn box stands.
  const image = look.image.isConnected ? look.image.cloneNode() : look.image;
  image.alt = "";
  image.style.width = `${(widget.width / region.width) * 100}%`;
  image.style.left = `${(-region.x / region.width) * 100}%`;
  image.style.top = `${(-region.y / region.height) * 100}%`;
  clip.append(image);
  button.append(clip);
}

function removeTappedLooks(figure) {
  figure.querySelectorAll(".tick-look").forEach((look) => look.remove());
}

function drawTimeline() {
  document.querySelectorAll(".widget").forEach((figure) => {
    figure.classList.toggle("selected", figure.dataset.id === page.selected);
    $(".widget-timeline", figure).setAttribute("aria-pressed", String(figure.dataset.id === page.selected));
  });
  const widget = page.state && page.state.widgets.find((w) => w.id === page.selected);
  $("#timeline-hint").hidden = !!widget;
  $("#timeline-body").hidden = !widget;
  drawTimelineStrip(widget); // web/motion.js
  if (!widget) return;
  const looked = page.looking.get(widget.id);
  $("#timeline-widget").textContent =
    `${widget.name} · ${familyNames[widget.family] || widget.family} · ${widget.entries.length} entries, then ask again (atEnd)`;
  syncChildren($("#timeline-entries"), widget.entries, (entry, index) => String(index), (entry, index) => {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    const number = document.createElement("span");
    number.className = "index";
    const date = document.createElement("span");
    date.className = "date";
    const causes = document.createElement("span");
    causes.className = "causes";
    button.append(number, date, causes);
    button.addEventListener("click", () => {
      const shown = page.state.widgets.find((w) => w.id === page.selected);
      if (!shown) return;
      if (index === shown.current) page.looking.delete(shown.id);
      else page.looking.set(shown.id, index);
      refresh();
    });
    item.append(button);
    return item;
  }, (item, entry, index) => {
    const now = index === widget.current;
    item.dataset.date = entry.date;
    item.classList.toggle("current", now);
    item.classList.toggle("looked", looked === index);
    const button = $("button", item);
    button.title = now ? "Shown now" : "Look at this entry without changing the clock";
    if (now) button.setAttribute("aria-current", "true");
    else button.removeAttribute("aria-current");
    $(".index", item).textContent = index + 1;
    $(".date", item).textContent = formatMoment(entry.date) + (now ? "  ← now" : "");
    $(".causes", item).textContent = entry.causes.join("; ");
  });
  $("#timeline-left").textContent = (widget.left || []).join(" ");
  const view = page.views.get(widget.id);
  $("#timeline-entry").textContent = view && view.entryJson ? JSON.stringify(view.entryJson, null, 1) : "";
}

// ---- actions ----

async function tap(id, x, y) {
  const looked = page.looking.get(id);
  try {
    return await api("POST", `/api/widgets/${encodeURIComponent(id)}/tap`,
      looked === undefined ? { x, y } : { x, y, entry: looked });
  } catch (error) {
    report(error);
    return null;
  }
}

// A tap on a region. A tick answers at once with the box the next entry draws (pressed or not)
// and its new name; the drawn entry follows when the server has it. The outcome is announced.
async function tapRegion(figure, button, x, y) {
  const region = button.region;
  const id = figure.dataset.id;
  const toggles = region.pressed !== undefined && region.labelAfterTap;
  page.quietUntil = performance.now() + 2000;
  const before = { label: button.getAttribute("aria-label"), pressed: button.getAttribute("aria-pressed") };
  if (toggles) {
    const pressed = button.getAttribute("aria-pressed") !== "true";
    button.setAttribute("aria-pressed", String(pressed));
    button.setAttribute("aria-label", pressed ? region.labelAfterTap : region.label);
    if (region.pressed === pressed) {
      button.classList.remove("awaiting");
      button.querySelector(".tick-look")?.remove();
    } else {
      button.classList.add("awaiting");
      showTappedLook(figure, button);
    }
    const view = page.views.get(id);
    const generation = view ? view.generation : -1;
    page.tapped.set(id, generation);
    // A tap that changed nothing brings no new entry: the drawn one stands again.
    setTimeout(() => {
      if (page.tapped.get(id) !== generation) return;
      page.tapped.delete(id);
      const widget = page.state.widgets.find((w) => w.id === id);
      if (widget && page.views.get(id)) drawHits(figure, widget, page.views.get(id));
    }, 2000);
  }
  const answer = await tap(id, x, y);
  if (!answer) {
    if (toggles) {
      page.tapped.delete(id);
      button.classList.remove("awaiting");
      button.querySelector(".tick-look")?.remove();
      button.setAttribute("aria-label", before.label);
      if (before.pressed === null) button.removeAttribute("aria-pressed");
      else button.setAttribute("aria-pressed", before.pressed);
    }
    return;
  }
  if (toggles) {
    const done = button.getAttribute("aria-pressed") === "true";
    announce(done ? `Completed ${region.subject}` : `${region.subject} is no longer completed`);
  } else if (answer.outcome === "openedURL") {
    announce(`Opened: ${region.label}`);
  }
}

async function setClock(body) {
  try {
    await api("POST", "/api/clock", body);
    page.clockSetting = null;
  } catch (error) { report(error); }
}

async function configure(id) {
  const widget = page.state.widgets.find((w) => w.id === id);
  let answer;
  try { answer = await api("GET", `/api/widgets/${encodeURIComponent(id)}/choices`); } catch (error) { report(error); return; }
  const dialog = $("#configure");
  $("#configure-name").textContent = widget ? widget.name : "";
  const choices = $("#configure-choices");
  choices.replaceChildren(...answer.choices.map((choice) => {
    const label = document.createElement("label");
    const radio = document.createElement("input");
    radio.type = "radio";
    radio.name = "place";
    radio.value = choice.id;
    radio.checked = choice.id === answer.chosen;
    label.append(radio, document.createTextNode(choice.name));
    return label;
  }));
  dialog.returnValue = "";
  dialog.showModal();
  dialog.addEventListener("close", async () => {
    if (dialog.returnValue !== "done") return;
    const picked = $("input[name=place]:checked", choices);
    if (!picked) return;
    try {
      await api("POST", `/api/widgets/${encodeURIComponent(id)}/configuration`, { place: picked.value });
      announce(`${widget ? widget.name : "The widget"} now shows ${picked.parentElement.textContent}`);
    } catch (error) { report(error); }
  }, { once: true });
}

// Shows the chosen scheme, or the browser's preference while the person has chosen none; a
// choice is remembered, "Automatic" forgets it.
function setScheme(choice) {
  page.choice = choice;
  if (choice === "auto") localStorage.removeItem("larkspin.scheme");
  else localStorage.setItem("larkspin.scheme", choice);
  page.scheme = choice === "auto" ? (darkQuery.matches ? "dark" : "light") : choice;
  document.documentElement.classList.toggle("dark", page.scheme === "dark");
  document.querySelectorAll("input[name=scheme]").forEach((radio) => { radio.checked = radio.value === choice; });
}

// The moment field speaks the wall-clock time of the widgets' time zone, not the browser's.
function zoneParts(ms, zone) {
  const parts = {};
  const format = new Intl.DateTimeFormat("en-US", {
    timeZone: zone || undefined, hourCycle: "h23", year: "numeric", month: "2-digit", day: "2-digit",
    hour: "2-digit", minute: "2-digit", second: "2-digit",
  });
  for (const part of format.formatToParts(ms)) parts[part.type] = part.value;
  return parts;
}

function localInputValue(ms) {
  const p = zoneParts(ms, page.state && page.state.clock.zone);
  return `${p.year}-${p.month}-${p.day}T${p.hour}:${p.minute}:${p.second}`;
}

function momentOfInput(value) {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(value);
  if (!match) return NaN;
  const [year, month, day, hour, minute, second] = match.slice(1).map((part) => Number(part || 0));
  const wall = Date.UTC(year, month - 1, day, hour, minute, second);
  // Find the instant whose wall-clock time in the zone is `wall`; twice, for days of 23 or 25 hours.
  let at = wall;
  for (let i = 0; i < 2; i++) {
    const p = zoneParts(at, page.state && page.state.clock.zone);
    const seen = Date.UTC(+p.year, +p.month - 1, +p.day, +p.hour, +p.minute, +p.second);
    at += wall - seen;
  }
  return at;
}

function wire() {
  setScheme(page.choice);
  document.querySelectorAll("input[name=scheme]").forEach((radio) =>
    radio.addEventListener("change", () => { setScheme(radio.value); refresh(); }));
  darkQuery.addEventListener("change", () => {
    if (page.choice !== "auto") return;
    setScheme("auto");
    refresh();
  });
  $("#problem-dismiss").addEventListener("click", () => { $("#problem").hidden = true; });
  $("#clock-real").addEventListener("click", () => setClock({ mode: "real" }));
  document.querySelectorAll("#clock-panel [data-rate]").forEach((button) =>
    button.addEventListener("click", () => setClock({ rate: Number(button.dataset.rate) })));
  $("#clock-form").addEventListener("submit", (event) => {
    event.preventDefault();
    const at = momentOfInput($("#clock-at").value);
    if (!Number.isFinite(at)) return;
    const base = page.clockBase;
    setClock({ mode: "virtual", at, rate: base && base.virtual ? base.rate : 1 });
  });
  $("#gallery-placeholder").addEventListener("change", () => drawGallery(page.state.gallery, page.state.folderVersion));
  $("#scenario").addEventListener("change", (event) =>
    api("POST", "/api/scenario", { name: event.target.value }).catch(report));
  setInterval(tickClockFace, 250);
  listen();
}

wire();
