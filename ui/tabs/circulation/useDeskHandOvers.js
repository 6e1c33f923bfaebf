// The desk's side of the codes handed to it from elsewhere (the ribbon's quick scan, the member
// list, an approved borrow request): the workspace store keeps them until the desk is mounted,
// and from then on each is taken the moment it is handed over, in the order they came, once.
import { onMounted, ref, watch } from 'vue';
import { useWorkspaceStore } from '../../stores/workspace.js';

/**
 * Call from the desk's setup. `takeScannedCode(code)` gets each scanned code,
 * `takeBorrowRequest(handOver)` each borrow request ({ memberCode, titleId, title, callNumber }).
 */
export function useDeskHandOvers({ takeScannedCode, takeBorrowRequest }) {
  const workspace = useWorkspaceStore();
  const isMounted = ref(false);
  // Synchronous, so a code handed to a desk that is open is taken within the sender's own task.
  watch(
    () => isMounted.value && workspace.deskHandOvers.length > 0,
    (waiting) => {
      if (!waiting) return;
      for (let handOver = workspace.takeDeskHandOver(); handOver; handOver = workspace.takeDeskHandOver()) {
        if (handOver.memberCode) takeBorrowRequest(handOver);
        else takeScannedCode(handOver.code);
      }
    },
    { flush: 'sync' },
  );
  onMounted(() => (isMounted.value = true));
}
