// The desktop's motion and modes: a placed widget that moves to another entry (a tick settling, a
// midnight, a rewritten shared folder) plays the move the server draws, at the display's frame
// rate; the widgets can be shown in full colour, accented or vibrant, and turn vibrant while a
// window is in front, as the desktop shows them; and the timeline panel shows a strip of every
// entry's picture. app.js calls showWidgetPicture() and drawTimelineStrip().
"use strict";

const motion = {
  mode: ["fullColor", "accented", "vibrant"].includes(localStorage.getItem("larkspin.mode"))
    ? localStorage.getItem("larkspin.mode") : "fullColor",
  windowInFront: false,
  // Frames the server draws for one move: one per display frame at 60 Hz over the duration. The
  // page shows them as they are, never a blend of two (a row that moved would show twice).
  frames: 22,
  duration: 350,     // ms: the transition curve's duration
  waitForMove: 1200, // ms the page waits for the move's frames before it shows the new picture
};

function shownMode() {
  return motion.windowInFront ? "vibrant" : motion.mode;
}

function generationOfView(view) {
  return new URL(view.image, location.href).searchParams.get("g") || "";
}

function modePictureUrl(id, entry, generation, scheme, mode) {
  return `/api/widgets/${encodeURIComponent(id)}/picture?entry=${entry}&g=${generation}` +
    `&scheme=${scheme}&mode=${mode}`;
}

// The entry's picture as a tap on each of its ticks would leave it: a tapped tick shows its box
// from it at once, the box the next entry draws.
function tappedPictureUrl(id, entry, generation, scheme, mode) {
  return `/api/widgets/${encodeURIComponent(id)}/tapped?entry=${entry}&g=${generation}` +
    `&scheme=${scheme}&mode=${mode}`;
}

// Tells the page that the widget's picture is at rest on the entry it shows: no move playing.
function pictureSettled(figure) {
  figure.dispatchEvent(new CustomEvent("picturesettled"));
}

// Whether a move is playing or a new picture is on its way.
function pictureMoving(figure) {
  return !!figure.querySelector(".widget-motion") ||
    !!(figure.shownPicture && figure.shownPicture.url !== figure.querySelector(".widget-image").dataset.src);
}

// An image, loaded and decoded, so that showing it never shows half a picture; null on failure.
async function decodedImage(url) {
  const image = new Image();
  image.src = url;
  try {
    await image.decode();
    return image;
  } catch {
    return null;
  }
}

// A move's frames cost the server far more than a picture: when many widgets move at once (a
// rewritten shared folder moves them all), only the first few play, the rest just change.
const stripRequests = { running: 0, limit: 3 };

async function stripImage(url) {
  if (stripRequests.running >= stripRequests.limit) return null;
  stripRequests.running++;
  try {
    return await decodedImage(url);
  } finally {
    stripRequests.running--;
  }
}

function withTimeout(promise, ms) {
  return Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve(null), ms))]);
}

function stopMotion(figure) {
  const canvas = figure.querySelector(".widget-motion");
  if (canvas) canvas.remove();
}

// Plays a strip of frames over the widget's picture: each display frame shows the drawn frame
// nearest its moment; at the end the picture underneath already shows the new entry.
function playStrip(figure, strip, img, url) {
  const frame = figure.querySelector(".widget-frame");
  stopMotion(figure);
  const canvas = document.createElement("canvas");
  canvas.className = "widget-motion";
  canvas.setAttribute("aria-hidden", "true");
  const width = strip.naturalWidth, height = Math.round(strip.naturalHeight / motion.frames);
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  let shown = -1;
  const drawAt = (t) => {
    const index = Math.min(motion.frames - 1, Math.round(t * (motion.frames - 1)));
    canvas.dataset.progress = t.toFixed(3);
    if (index === shown) return;
    shown = index;
    context.clearRect(0, 0, width, height);
    context.drawImage(strip, 0, index * height, width, height, 0, 0, width, height);
    canvas.dataset.frame = String(index);
  };
  drawAt(0); // the old picture, exactly as it is on screen
  frame.insertBefore(canvas, frame.querySelector(".widget-hits"));
  const start = performance.now();
  const step = async (now) => {
    if (!canvas.isConnected) return; // a newer picture took over
    const t = Math.max(0, Math.min(1, (now - start) / motion.duration));
    drawAt(t);
    if (t < 1) {
      requestAnimationFrame(step);
      return;
    }
    img.src = url;
    img.dataset.src = url;
    try { await img.decode(); } catch { /* shown as it is */ }
    requestAnimationFrame(() => {
      canvas.remove();
      pictureSettled(figure);
    });
  };
  requestAnimationFrame(step);
}

// Shows the view's entry in the widget's frame: with the move from the picture on screen when
// the widget went on to another entry, else at once. The page's other updates do not wait for
// it: a move's frames may take the server a while on a busy machine.
function showWidgetPicture(figure, widget, view) {
  showPicture(figure, widget, view).catch((error) => console.error(error));
  return Promise.resolve();
}

async function showPicture(figure, widget, view) {
  const img = figure.querySelector(".widget-image");
  const next = {
    entry: view.entry, generation: generationOfView(view), scheme: page.scheme, mode: shownMode(),
  };
  const url = modePictureUrl(widget.id, next.entry, next.generation, next.scheme, next.mode);
  // Already shown, or on its way (a move may still be playing towards it).
  if (figure.shownPicture && figure.shownPicture.url === url) return;
  next.url = url;
  const before = figure.shownPicture;
  figure.shownPicture = next;
  const moved = before && before.scheme === next.scheme && before.mode === next.mode &&
    (before.entry !== next.entry || before.generation !== next.generation) &&
    !page.looking.has(widget.id) && !matchMedia("(prefers-reduced-motion: reduce)").matches;
  const strip = moved
    ? stripImage(`/api/widgets/${encodeURIComponent(widget.id)}/transition?from=${before.entry}` +
        `&fromg=${before.generation}&entry=${next.entry}&g=${next.generation}&scheme=${next.scheme}` +
        `&mode=${next.mode}&frames=${motion.frames}&scale=${devicePixelRatio > 1 ? 2 : 1}`)
    : null;
  const picture = decodedImage(url);
  // The strip ends on the new picture; without it in time, the new picture is shown at once.
  const frames = strip ? await withTimeout(strip, motion.waitForMove) : null;
  if (figure.shownPicture !== next) return; // a newer picture is on its way
  if (frames) {
    picture.then(() => { if (figure.shownPicture === next) playStrip(figure, frames, img, url); });
    return;
  }
  if (!(await picture)) {
    if (figure.shownPicture === next) {
      figure.shownPicture = before;
      pictureSettled(figure);
    }
    return;
  }
  if (figure.shownPicture !== next) return;
  stopMotion(figure);
  img.src = url;
  img.dataset.src = url;
  pictureSettled(figure);
}

// Every entry of the selected widget's timeline as a small picture with its date and causes.
function drawTimelineStrip(widget) {
  let strip = document.getElementById("timeline-strip");
  if (!strip) {
    strip = document.createElement("ol");
    strip.id = "timeline-strip";
    strip.className = "timeline-strip";
    strip.setAttribute("aria-label", "Every entry's picture");
    const list = document.getElementById("timeline-entries");
    list.parentNode.insertBefore(strip, list);
  }
  if (!widget) {
    strip.replaceChildren();
    return;
  }
  const looked = page.looking.get(widget.id);
  strip.replaceChildren(...widget.entries.map((entry, index) => {
    const item = document.createElement("li");
    if (index === widget.current) item.classList.add("current");
    if (looked === index) item.classList.add("looked");
    const button = document.createElement("button");
    button.type = "button";
    const picture = document.createElement("img");
    picture.alt = "";
    picture.src = modePictureUrl(widget.id, index, widget.generation, page.scheme, shownMode());
    picture.style.aspectRatio = `${widget.width} / ${widget.height}`;
    const caption = document.createElement("span");
    caption.className = "strip-caption";
    caption.textContent = `${index + 1} · ${formatMoment(entry.date)} · ${entry.causes.join("; ")}`;
    button.append(picture, caption);
    button.addEventListener("click", () => {
      if (index === widget.current) page.looking.delete(widget.id);
      else page.looking.set(widget.id, index);
      refresh();
    });
    item.append(button);
    return item;
  }));
}

// The mode switch and the "window in front" toggle, beside the appearance switch.
function wireModes() {
  const stylesheet = document.createElement("link");
  stylesheet.rel = "stylesheet";
  stylesheet.href = "/motion.css";
  document.head.append(stylesheet);

  const modes = document.createElement("fieldset");
  modes.className = "segmented";
  modes.id = "rendering-mode";
  modes.setAttribute("aria-label", "Rendering mode");
  for (const [value, label] of [["fullColor", "Full colour"], ["accented", "Accented"], ["vibrant", "Vibrant"]]) {
    const choice = document.createElement("label");
    const radio = document.createElement("input");
    radio.type = "radio";
    radio.name = "rendering-mode";
    radio.value = value;
    radio.checked = value === motion.mode;
    radio.addEventListener("change", () => {
      motion.mode = value;
      localStorage.setItem("larkspin.mode", value);
      refresh();
    });
    choice.append(radio, ` ${label}`);
    modes.append(choice);
  }
  const front = document.createElement("label");
  front.className = "window-in-front";
  const toggle = document.createElement("input");
  toggle.type = "checkbox";
  toggle.id = "window-in-front";
  toggle.addEventListener("change", () => {
    motion.windowInFront = toggle.checked;
    document.body.classList.toggle("window-in-front", toggle.checked);
    refresh();
  });
  front.append(toggle, " Window in front");
  const appearance = document.getElementById("appearance");
  appearance.after(modes, front);
}

wireModes();
