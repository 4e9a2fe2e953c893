// The preview page: draws the desktop the server's widget host keeps, and sends the user's taps,
// placements, configurations and clock settings back. The server tells the page of every change
// through one event stream; the page then fetches the desktop's state once.
"use strict";

const $ = (selector, root = document) => root.querySelector(selector);
const familyNames = { systemSmall: "Small", systemMedium: "Medium", systemLarge: "Large" };

const page = {
  state: null,        // the last /api/state answer
  scheme: localStorage.getItem("larkspin.scheme") === "dark" ? "dark" : "light",
  looking: new Map(), // widget id -> entry index looked at instead of the current one
  selected: null,     // widget id whose timeline the panel shows
  views: new Map(),   // widget id -> the last view answer drawn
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

function report(error) {
  console.error(error);
  alert(error.message || String(error));
}

// ---- drawing ----

async function draw(state) {
  drawScenarios(state);
  drawClock(state.clock);
  drawGallery(state.gallery, state.folderVersion);
  drawLinks(state.links);
  drawRequests(state.requests);
  await drawWidgets(state.widgets);
  drawTimeline();
}

function formatMoment(ms, withDate = true) {
  const zone = page.state && page.state.clock.zone;
  const options = { hour: "2-digit", minute: "2-digit", second: "2-digit", hour12: false };
  if (withDate) Object.assign(options, { weekday: "short", day: "numeric", month: "short" });
  try {
    return new Intl.DateTimeFormat(undefined, { ...options, timeZone: zone || undefined }).format(ms);
  } catch {
    return new Date(ms).toLocaleString();
  }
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
  const presets = $("#clock-presets");
  presets.replaceChildren(...(clock.presets || []).map((preset) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = preset.name;
    button.addEventListener("click", () => setClock({ mode: "virtual", at: preset.at, rate: clock.virtual ? clock.rate : 1 }));
    return button;
  }));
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
      add.addEventListener("click", () =>
        api("POST", "/api/widgets", { kind: widget.kind, family }).catch(report));
      row.append(add);
    }
    const words = document.createElement("div");
    words.append(name, description, row);
    item.append(preview, words);
    return item;
  }));
}

function drawLinks(links) {
  const list = $("#links");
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
  await Promise.all(draws);
}

function makeWidget(widget) {
  const figure = $("#widget-template").content.firstElementChild.cloneNode(true);
  figure.dataset.id = widget.id;
  const frame = $(".widget-frame", figure);
  frame.addEventListener("click", (event) => {
    const box = frame.getBoundingClientRect();
    tap(figure.dataset.id, (event.clientX - box.left) * scaleOf(frame), (event.clientY - box.top) * scaleOf(frame));
  });
  $(".widget-remove", figure).addEventListener("click", () =>
    api("DELETE", `/api/widgets/${encodeURIComponent(figure.dataset.id)}`).catch(report));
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
  const title = widget.configurable && widget.placeName ? `${widget.name} · ${widget.placeName}` : widget.name;
  $(".widget-title", figure).textContent = `${title} · ${familyNames[widget.family] || widget.family}`;
  $(".widget-configure", figure).hidden = !widget.configurable;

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

  const view = await api("GET", `/api/widgets/${encodeURIComponent(widget.id)}/view?entry=${entry}&scheme=${page.scheme}`)
    .catch(() => null);
  if (!view) return;
  page.views.set(widget.id, view);
  figure.dataset.entry = String(view.entry);
  await showWidgetPicture(figure, widget, view); // web/motion.js
  drawHits(figure, widget, view);
  drawTexts(figure, view);
}

// Swaps the picture only once the new one has loaded, so that a change never flickers.
function showImage(img, url) {
  if (img.dataset.src === url) return Promise.resolve();
  return new Promise((resolve) => {
    const next = new Image();
    next.onload = () => { img.src = url; img.dataset.src = url; resolve(); };
    next.onerror = () => resolve();
    next.src = url;
  });
}

function drawHits(figure, widget, view) {
  const hits = $(".widget-hits", figure);
  // The widget URL takes the taps that no link or button takes: it lies beneath them all.
  const regions = [...view.regions.filter((r) => r.kind === "widgetURL"), ...view.regions.filter((r) => r.kind !== "widgetURL")];
  hits.replaceChildren(...regions.map((region) => {
    const button = document.createElement("button");
    button.type = "button";
    button.className = `hit hit-${region.kind}`;
    button.style.left = `${(region.x / widget.width) * 100}%`;
    button.style.top = `${(region.y / widget.height) * 100}%`;
    button.style.width = `${(region.width / widget.width) * 100}%`;
    button.style.height = `${(region.height / widget.height) * 100}%`;
    button.setAttribute("aria-label", region.label || (region.kind === "button" ? "Button" : "Open"));
    if (region.intent) button.dataset.intent = region.intent;
    button.addEventListener("click", (event) => {
      event.stopPropagation();
      const frame = $(".widget-frame", figure);
      const box = frame.getBoundingClientRect();
      const scale = scaleOf(frame);
      // A keyboard press has no pointer position: tap the region's middle.
      const x = event.detail === 0 ? region.x + region.width / 2 : (event.clientX - box.left) * scale;
      const y = event.detail === 0 ? region.y + region.height / 2 : (event.clientY - box.top) * scale;
      tap(widget.id, x, y);
    });
    return button;
  }));
}

function drawTexts(figure, view) {
  const list = $(".widget-texts", figure);
  list.replaceChildren(...view.texts.map((text) => {
    const item = document.createElement("li");
    item.textContent = text.struck ? `${text.text} (ticked)` : text.text;
    item.dataset.text = text.text;
    if (text.struck) item.className = "struck";
    return item;
  }));
  $(".widget-image", figure).alt = view.texts.map((t) => t.text).join(", ");
}

function drawTimeline() {
  document.querySelectorAll(".widget").forEach((figure) =>
    figure.classList.toggle("selected", figure.dataset.id === page.selected));
  const widget = page.state && page.state.widgets.find((w) => w.id === page.selected);
  $("#timeline-hint").hidden = !!widget;
  $("#timeline-body").hidden = !widget;
  drawTimelineStrip(widget); // web/motion.js
  if (!widget) return;
  const looked = page.looking.get(widget.id);
  $("#timeline-widget").textContent =
    `${widget.name} · ${familyNames[widget.family] || widget.family} · ${widget.entries.length} entries, then ask again (atEnd)`;
  const list = $("#timeline-entries");
  list.replaceChildren(...widget.entries.map((entry, index) => {
    const item = document.createElement("li");
    item.dataset.date = entry.date;
    if (index === widget.current) item.classList.add("current");
    if (looked === index) item.classList.add("looked");
    const button = document.createElement("button");
    button.type = "button";
    button.title = index === widget.current ? "Shown now" : "Look at this entry without changing the clock";
    const number = document.createElement("span");
    number.className = "index";
    number.textContent = index + 1;
    const date = document.createElement("span");
    date.className = "date";
    date.textContent = formatMoment(entry.date) + (index === widget.current ? "  ← now" : "");
    const causes = document.createElement("span");
    causes.className = "causes";
    causes.textContent = entry.causes.join("; ");
    button.append(number, date, causes);
    button.addEventListener("click", () => {
      if (index === widget.current) page.looking.delete(widget.id);
      else page.looking.set(widget.id, index);
      refresh();
    });
    item.append(button);
    return item;
  }));
  $("#timeline-left").textContent = (widget.left || []).join(" ");
  const view = page.views.get(widget.id);
  $("#timeline-entry").textContent = view && view.entryJson ? JSON.stringify(view.entryJson, null, 1) : "";
}

// ---- actions ----

async function tap(id, x, y) {
  const looked = page.looking.get(id);
  try {
    await api("POST", `/api/widgets/${encodeURIComponent(id)}/tap`,
      looked === undefined ? { x, y } : { x, y, entry: looked });
  } catch (error) {
    report(error);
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
    } catch (error) { report(error); }
  }, { once: true });
}

function setScheme(scheme) {
  page.scheme = scheme;
  localStorage.setItem("larkspin.scheme", scheme);
  document.documentElement.classList.toggle("dark", scheme === "dark");
  document.querySelectorAll("input[name=scheme]").forEach((radio) => { radio.checked = radio.value === scheme; });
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
  setScheme(page.scheme);
  document.querySelectorAll("input[name=scheme]").forEach((radio) =>
    radio.addEventListener("change", () => { setScheme(radio.value); refresh(); }));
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
