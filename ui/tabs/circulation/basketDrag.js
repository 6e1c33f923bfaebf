// Dragging a basket row onto the member's loan area, built on pointer events so that it works
// the same with every pointer and engine (the HTML drag and drop of WebKitGTK misses real
// mouse drags). A press becomes a drag once the pointer has moved past a small threshold, so a
// click on the row's buttons stays a click.
import { onUnmounted, ref } from 'vue';

const DRAG_THRESHOLD_PX = 5;
const DROP_AREA = '.loan-area';

/** The element under the pointer: the event's own target unless the pointer is captured (touch). */
function elementUnder(event) {
  if (event.pointerType === 'mouse' || typeof document.elementFromPoint !== 'function') return event.target;
  return document.elementFromPoint(event.clientX, event.clientY) ?? event.target;
}

/**
 * The drag state ({ isDragging, dragIndex, isDragOver }) and `startDrag(event, position)` for a
 * row's pointerdown. `onDrop()` runs when a dragged row is released over the loan area.
 */
export function useBasketDrag(onDrop) {
  const isDragging = ref(false);
  const dragIndex = ref(-1);
  const isDragOver = ref(false);
  let start = null;

  function detach() {
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', onUp);
    window.removeEventListener('pointercancel', cancel);
  }

  function cancel() {
    detach();
    start = null;
    isDragging.value = false;
    dragIndex.value = -1;
    isDragOver.value = false;
  }

  function onMove(event) {
    if (!start || event.pointerId !== start.pointerId) return;
    if (!isDragging.value) {
      if (Math.hypot(event.clientX - start.x, event.clientY - start.y) < DRAG_THRESHOLD_PX) return;
      isDragging.value = true;
      dragIndex.value = start.position;
    }
    event.preventDefault();
    isDragOver.value = Boolean(elementUnder(event)?.closest?.(DROP_AREA));
  }

  function onUp(event) {
    if (!start || event.pointerId !== start.pointerId) return;
    const dropped = isDragging.value && Boolean(elementUnder(event)?.closest?.(DROP_AREA));
    cancel();
    if (dropped) onDrop();
  }

  function startDrag(event, position) {
    if (event.button !== 0 || event.target.closest('button')) return;
    cancel();
    start = { pointerId: event.pointerId, x: event.clientX, y: event.clientY, position };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', cancel);
  }

  onUnmounted(detach);
  return { isDragging, dragIndex, isDragOver, startDrag, cancelDrag: cancel };
}
