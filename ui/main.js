import { createApp } from 'vue';
import { createPinia } from 'pinia';
import '@fortawesome/fontawesome-free/css/all.css';
import './styles/theme.css';
import App from './App.vue';

createApp(App).use(createPinia()).mount('#app');
